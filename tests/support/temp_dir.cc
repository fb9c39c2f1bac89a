/*
 * Makes a uniquely named directory for a test and removes it with its contents on destruction,
 * with helpers that create, count, read and write files. An empty path_ marks a directory that
 * could not be made, and the destructor then does nothing.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vornix::testing {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view tag) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / ("vornix-" + std::string(tag) + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's in pattern, so path_ is taken from it afterwards.
  if (!ec && ::mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
  } else {
    ADD_FAILURE() << "cannot make a temporary directory like " << pattern;
  }
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  if (fs::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
  // A test took the owner's rights away somewhere (to see a write fail):
  // give them back on every directory, then remove what is there.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // Rights are restored on a directory before the iterator steps into it; the root comes first for
  // the same reason.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    // Symlinks are left alone because fs::permissions would follow them and change the target.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::Make(const std::string& relative, const std::string& contents) const {
  const fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  WriteFile(p, contents);
  return p.string();
}

std::string TempDir::MakeDir(const std::string& relative) const {
  const fs::path p = path_ / relative;
  fs::create_directories(p);
  return p.string();
}

std::size_t TempDir::Entries() const {
  // Counts direct children only.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

}  // namespace vornix::testing
