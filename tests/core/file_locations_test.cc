#include "core/file_locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/program_state.h"
#include "core/recent_files.h"
#include "core/settings_file.h"
#include "support/temp_dir.h"

namespace vornix {
namespace {

TEST(UserDirectoriesTest, XdgVariablesThenHome) {
  struct Case {
    const char *home, *config, *state;
    UserDirectories want;
  } cases[] = {
      {"/home/me", nullptr, nullptr, {"/home/me/.config/vornix", "/home/me/.local/state/vornix"}},
      {"/home/me", "/cfg", "/st/", {"/cfg/vornix", "/st/vornix"}},
      {"/home/me", "relative", "", {"/home/me/.config/vornix", "/home/me/.local/state/vornix"}},
      {nullptr, "/cfg", nullptr, {"/cfg/vornix", ""}},
      {"", nullptr, nullptr, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home ? c.home : "(no HOME)");
    EXPECT_EQ(UserDirectoriesFrom(c.home, c.config, c.state), c.want);
  }
}

class FileLocationsTest : public testing::TempDirTest {
 protected:
  UserDirectories Dirs() const { return {Path("home/.config/vornix"), Path("home/.local/state/vornix")}; }
  // A program state as start-up leaves it, started in root/start.
  void Start(ProgramState& state) {
    state.startDirectory = MakeDir("start");
    state.userDirectories = Dirs();
  }
};

TEST_F(FileLocationsTest, TheStartDirectorysFilesWinElseTheUsersDirectories) {
  const std::string start = MakeDir("start");
  EXPECT_EQ(LocateSettingsFile(start, Dirs()), Dirs().config + "/VORNIXPG.INI");
  EXPECT_EQ(LocateRecentFiles(start, Dirs()), Dirs().state + "/TOPFILES.INI");
  EXPECT_EQ(LocateSettingsFile(start, {}), "") << "no place at all";
  EXPECT_EQ(LocateRecentFiles(start, {}), "");

  const std::string settings = Make("start/vornixpg.ini", "SCREEN=ON\r\n");
  const std::string recent = Make("start/TopFiles.ini");
  EXPECT_EQ(LocateSettingsFile(start, Dirs()), settings) << "found case-blind";
  EXPECT_EQ(LocateRecentFiles(start, Dirs()), recent);
  EXPECT_EQ(ReadSettingsText(LocateSettingsFile(start, Dirs())), "SCREEN=ON\r\n");
}

// A newcomer's first exit makes the state directory, private, and writes the
// list there; the start directory stays empty.
TEST_F(FileLocationsTest, TheFirstSaveMakesThePrivateStateDirectory) {
  ProgramState state;
  Start(state);
  ASSERT_TRUE(LoadRecentFilesOf(state).ok());
  EXPECT_EQ(state.recentFilesFile, Dirs().state + "/TOPFILES.INI");
  PushRecentFile(state.recentFiles, "/WORK/BLINK.HEX");
  ASSERT_TRUE(SaveRecentFilesOf(state).ok());
  EXPECT_EQ(Read(state.recentFilesFile), FormatRecentFiles(state.recentFiles));
  for (const char* dir : {"home/.local", "home/.local/state", "home/.local/state/vornix"}) {
    struct stat st {};
    ASSERT_EQ(::stat(Path(dir).c_str(), &st), 0) << dir;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
  }
  EXPECT_TRUE(std::filesystem::is_empty(state.startDirectory));

  // The next start reads it back from there.
  ProgramState next;
  Start(next);
  ASSERT_TRUE(LoadRecentFilesOf(next).ok());
  EXPECT_EQ(next.recentFiles[0].recentPath, "/WORK/BLINK.HEX");
}

TEST_F(FileLocationsTest, NoPlaceForTheListMeansNothingIsWritten) {
  ProgramState state;
  state.startDirectory = MakeDir("start");
  ASSERT_TRUE(LoadRecentFilesOf(state).ok());
  PushRecentFile(state.recentFiles, "/WORK/BLINK.HEX");
  EXPECT_TRUE(SaveRecentFilesOf(state).ok());
  EXPECT_TRUE(std::filesystem::is_empty(root + "/start"));
}

// A TOPFILES.INI that is a FIFO (whose open would wait for a writer) or a
// directory is reported at start and then left as it is at exit.
TEST_F(FileLocationsTest, AListThatCannotBeReadIsReportedAndNeverOverwritten) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "directory");
    ProgramState state;
    Start(state);
    const std::string list = Path("start/TOPFILES.INI");
    std::filesystem::remove_all(list);
    if (fifo)
      ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    else
      MakeDir("start/TOPFILES.INI");
    auto loaded = LoadRecentFilesOf(state);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().number, 75);
    EXPECT_NE(loaded.error().text.find("TOPFILES.INI"), std::string::npos) << loaded.error().text;
    PushRecentFile(state.recentFiles, "/WORK/BLINK.HEX");
    EXPECT_TRUE(SaveRecentFilesOf(state).ok());
    struct stat st {};
    ASSERT_EQ(::lstat(list.c_str(), &st), 0);
    EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(Dirs().state)) << "nor written elsewhere";
  }
  // Nor does a settings file that is a FIFO hold the start.
  const std::string settings = Path("start/VORNIXPG.INI");
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  EXPECT_FALSE(ReadSettingsText(LocateSettingsFile(Path("start"), Dirs())).has_value());
}

// A TOPFILES.INI that became a directory during the run: the exit's
// message says so by name.
TEST_F(FileLocationsTest, AnExitThatCannotWriteTheListNamesIt) {
  ProgramState state;
  Start(state);
  Make("start/TOPFILES.INI");
  ASSERT_TRUE(LoadRecentFilesOf(state).ok());
  std::filesystem::remove(Path("start/TOPFILES.INI"));
  MakeDir("start/TOPFILES.INI");
  const auto saved = SaveRecentFilesOf(state);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().number, 75);
  EXPECT_NE(saved.error().text.find("TOPFILES.INI is a directory."), std::string::npos) << saved.error().text;
}

}  // namespace
}  // namespace vornix
