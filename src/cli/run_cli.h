// vornix-cli as a function: the arguments and the three standard streams in,
// the exit code out. main() only hands over the process's own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vornix::cli {

class LineSource;

struct CliStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool errIsTerminal = false;   // standard error is a terminal: its width is the bars'
  bool progressBars = false;    // progress bars instead of stage lines (ProgressBarsFit)
  LineSource* input = nullptr;  // standard input's lines, for production
};

int RunCli(const std::vector<std::string>& args, const CliStreams& streams);

}  // namespace vornix::cli
