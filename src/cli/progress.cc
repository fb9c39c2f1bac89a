/*
 * Turns the state of a stage into one line of text, either a bar or a closing line, without
 * writing it anywhere. Both forms share the stage label and the elapsed time.
 */
#include "cli/progress.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"

namespace vornix::cli {

std::string StageLabel(std::string_view stage) {
  if (stage == "BLANK") return "blank check";
  return AsciiLower(stage);
}

std::string ElapsedText(std::chrono::steady_clock::duration elapsed) {
  // Works in whole tenths, rounded down: 75430 ms gives 754 tenths, shown as 1:15.4.
  const auto tenths =
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100);
  return fmt::format("{}:{:02}.{}", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

std::string FormatProgressBar(std::string_view label, std::string_view stage, int done, int total,
                              std::chrono::steady_clock::duration elapsed, int width) {
  // A count outside 0 to total is clamped, and a total of zero shows as complete, which also
  // avoids dividing by it.
  const int percent = total > 0 ? static_cast<int>(100LL * std::clamp(done, 0, total) / total) : 100;
  std::string head = label.empty() ? "" : fmt::format("{} ", label);
  head += fmt::format("{:<12}", StageLabel(stage));
  const std::string tail = fmt::format(" {:3}%  {}", percent, ElapsedText(elapsed));
  // What is left for the bar and its two brackets; at least a short bar.
  const int barWidth = std::max(10, width - static_cast<int>(head.size() + tail.size()) - 2);
  const int filled =
      total > 0 ? static_cast<int>(static_cast<long long>(barWidth) * std::clamp(done, 0, total) / total) : barWidth;
  std::string line = head + "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(barWidth - filled), '-') + "]" + tail;
  // The minimum bar can overrun a narrow terminal, so the line is cut; a width of 0 leaves it
  // whole.
  if (width > 0 && static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
  return line;
}

std::string FormatStageLine(std::string_view label, std::string_view stage, int total,
                            std::chrono::steady_clock::duration elapsed) {
  const std::string head = fmt::format("{}{}: ", label.empty() ? "" : fmt::format("{} ", label), StageLabel(stage));
  // The blank check is one answer for the whole memory: no words to count.
  if (total <= 1) return fmt::format("{}done in {}", head, ElapsedText(elapsed));
  return fmt::format("{}{} words in {}", head, total, ElapsedText(elapsed));
}

}  // namespace vornix::cli
