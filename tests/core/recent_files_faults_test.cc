// TOPFILES.INI written where the file system refuses it: full, or in a
// directory the user may not write. The exit reports the error and goes on;
// the list it had is still there, whole, for the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/recent_files.h"
#include "platform/fault_file_systems.h"
#include "support/temp_dir.h"

namespace vornix {
namespace {

using testing::SmallFileSystem;
using testing::Unprivileged;

constexpr const char* kOldList = "/W/OLD.HEX\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

RecentFiles NewRows() {
  RecentFiles rows = ParseRecentFiles(kOldList);
  PushRecentFile(rows, "/W/NEW.HEX");
  return rows;
}

class RecentFilesFaults : public testing::TempDirTest {};

TEST_F(RecentFilesFaults, AFullFileSystemKeepsTheOldListWhole) {
  const std::string dir = MakeDir("small");
  SmallFileSystem fsys(dir, 16 * 1024);
  if (!fsys.mounted()) GTEST_SKIP() << "no small file system: " << fsys.why();
  const std::string list = Make("small/TOPFILES.INI", kOldList);
  ASSERT_GT(fsys.Fill("FILLER"), 0);

  const auto saved = SaveRecentFiles(RecentFilesPath(dir), NewRows());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().number, 61);
  EXPECT_EQ(saved.error().text, "Disk full");
  EXPECT_EQ(Read(list), kOldList);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "no temporary file is left";

  std::filesystem::remove(Path("small/FILLER"));
  ASSERT_TRUE(SaveRecentFiles(RecentFilesPath(dir), NewRows()).ok());
  EXPECT_EQ(Read(list), FormatRecentFiles(NewRows()));
}

TEST_F(RecentFilesFaults, AReadOnlyStartDirectoryKeepsTheOldListWhole) {
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  const std::string dir = MakeDir("ro");
  const std::string list = Make("ro/TOPFILES.INI", kOldList);
  ASSERT_EQ(::chmod(list.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  {
    Unprivileged nobody;
    if (!nobody.ok()) GTEST_SKIP() << "root cannot give up its privileges here";
    const auto saved = SaveRecentFiles(RecentFilesPath(dir), NewRows());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().number, 70);
    EXPECT_EQ(saved.error().text, "Permission denied");
    // The list it had still reads.
    const auto rows = LoadRecentFiles(RecentFilesPath(dir));
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ((*rows)[0].recentPath, "/W/OLD.HEX");
  }
  EXPECT_EQ(Read(list), kOldList);
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
}

}  // namespace
}  // namespace vornix
