// A fresh directory under the system's temporary directory, removed with
// everything in it when it goes: as an object of a scope, or as a fixture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vornix::testing {

class TempDir {
 public:
  // `tag` goes into the name (vornix-TAG-XXXXXX), so that a directory left
  // behind by a killed run tells whose it was. A directory that cannot be
  // made fails the test; path() is then empty.
  explicit TempDir(std::string_view tag = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // The directory's entry `relative` (which need not exist).
  std::string Path(const std::string& relative) const { return (path_ / relative).string(); }
  // Writes `contents` to `relative`, making the directories on the way; its path.
  std::string Make(const std::string& relative, const std::string& contents = "") const;
  std::string MakeDir(const std::string& relative) const;
  // How many entries the directory holds.
  std::size_t Entries() const;

 private:
  std::filesystem::path path_;
};

// A file's bytes ("" when it cannot be read), and a file written whole.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);

// A test in a temporary directory of its own, `root`; the test does not run
// when it cannot be made.
class TempDirTest : public ::testing::Test {
 protected:
  explicit TempDirTest(std::string_view tag = "test") : tempDir(tag), root(tempDir.str()) {}
  void SetUp() override { ASSERT_TRUE(tempDir.ok()); }

  std::string Make(const std::string& relative, const std::string& contents = "") const {
    return tempDir.Make(relative, contents);
  }
  std::string MakeDir(const std::string& relative) const { return tempDir.MakeDir(relative); }
  std::string Path(const std::string& relative) const { return tempDir.Path(relative); }
  static std::string Read(const std::string& path) { return ReadFile(path); }

  TempDir tempDir;
  std::string root;
};

}  // namespace vornix::testing
