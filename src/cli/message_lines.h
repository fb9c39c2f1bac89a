// How a message box of the operations reads on the console: one
// "TITLE: text" line for each non-empty line of its text, title and lines
// without the blanks that centre them in a box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornix::cli {

// The title or a line without leading and trailing blanks.
std::string Trimmed(std::string_view text);

// The text's lines (split at CR LF, or LF alone), trimmed, empty ones left out.
std::vector<std::string> MessageLines(std::string_view text);

// "TITLE: line" for each line; a message without text gives the title alone.
std::vector<std::string> FormatMessage(std::string_view title, std::string_view text);

}  // namespace vornix::cli
