// Progress of the long stages (blank check, read, program, verify) on
// standard error: a bar that redraws itself in place when standard error is
// a terminal, one line per finished stage otherwise. Several programmers get
// one bar line each. The formatting is pure; Console draws.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vornix::cli {

// The stage names the operations report ("PROGRAM", "VERIFY", "READ",
// "BLANK") as the console shows them: "program", "verify", "read",
// "blank check". Other names are shown in lower case.
std::string StageLabel(std::string_view stage);

// "0:01.2": minutes, seconds and tenths.
std::string ElapsedText(std::chrono::steady_clock::duration elapsed);

// One bar line, at most `width` columns:
// "LPT1 program     [##########----------]  50%  0:01.2". `label` may be empty.
std::string FormatProgressBar(std::string_view label, std::string_view stage, int done, int total,
                              std::chrono::steady_clock::duration elapsed, int width);

// The line a finished stage leaves when standard error is not a terminal:
// "LPT1 program: 1024 words in 0:00.8"; a stage of one answer (the blank
// check) "blank check: done in 0:00.1".
std::string FormatStageLine(std::string_view label, std::string_view stage, int total,
                            std::chrono::steady_clock::duration elapsed);

}  // namespace vornix::cli
