/*
 * Turns a title and a text of several lines into prefixed console lines. The text is cut at each
 * LF, and trimming a piece also removes the CR that a CR LF leaves at its end.
 */
#include "cli/message_lines.h"

namespace vornix::cli {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> MessageLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  // p may equal the size after a final newline; the empty piece found there is dropped. "A\r\n\r\n
  // B" gives "A" and "B".
  while (p <= text.size()) {
    const std::size_t nl = text.find('\n', p);
    std::string line = Trimmed(text.substr(p, nl == std::string_view::npos ? std::string_view::npos : nl - p));
    if (!line.empty()) lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    p = nl + 1;
  }
  return lines;
}

std::vector<std::string> FormatMessage(std::string_view title, std::string_view text) {
  const std::string t = Trimmed(title);
  std::vector<std::string> out;
  for (const std::string& line : MessageLines(text)) out.push_back(t + ": " + line);
  if (out.empty()) out.push_back(t);
  return out;
}

}  // namespace vornix::cli
