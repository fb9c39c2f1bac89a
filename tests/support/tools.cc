/*
 * Looks programs up along PATH, with FirstMissing asking OnPath about each name in turn and
 * stopping at the first failure.
 */
#include "support/tools.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace vornix::testing {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry stands for the current directory, as in POSIX.
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string FirstMissing(std::initializer_list<const char*> programs) {
  for (const char* p : programs)
    if (!OnPath(p)) return p;
  return "";
}

}  // namespace vornix::testing
