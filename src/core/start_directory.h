// Names relative to the start directory: the settings file, and the HEX file
// named at start-up unless its path is absolute.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

// directory + "/" + name; the root "/" adds no second separator.
inline std::string JoinStartDirectory(std::string_view directory, std::string_view name) {
  std::string out(directory);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// The start-up HEX file: trailing blanks removed; a relative name is taken
// from the start directory, an absolute one as it is. "" when none is named.
inline std::string StartUpHexPath(std::string_view hexFileName, std::string_view startDirectory) {
  while (!hexFileName.empty() && hexFileName.back() == ' ') hexFileName.remove_suffix(1);
  if (hexFileName.empty()) return {};
  if (hexFileName.front() == '/') return std::string(hexFileName);
  return JoinStartDirectory(startDirectory, hexFileName);
}

}  // namespace vornix
