/*
 * Checks the file, directory and drive lists against a small directory tree on disk, rebuilt for
 * each test. SetUp writes the tree and TearDown removes it; in between, tests point the lists at
 * it with SetPath, which raises the change handlers even when no form is shown. Tests that need
 * keys or the mouse queue them on hb and stack up idle callbacks. Each callback runs after the
 * input queued by the one before it has been handled, and the last one unloads the form.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

class FileListsTest : public FormsTest {
 protected:
  fs::path root;
  Form form{app, "MB", 1, 8, 22, 62};
  Log log;
  void SetUp() override {
    // A directory per test name keeps tests of this fixture apart when they run side by side.
    // Clearing it first removes what an interrupted run left behind.
    root = fs::path(VORNIX_BINARY_DIR) / "forms_file_lists_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(root / "hexes" / "Beta");
    fs::create_directories(root / "hexes" / "alpha");
    // The mixed case matters below: a match or a sort that minded case would give other lists.
    for (const char* name : {"blink.hex", "MAIN.HEX", "notes.txt", "Z.Hex"})
      std::ofstream(root / "hexes" / name) << "x";
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(FileListsTest, FileListShowsMatchingFilesAndRaisesPathAndPatternChange) {
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  files.onPathChange = [&] { log.push_back("path " + fs::path(files.Path()).filename().string()); };
  files.onPatternChange = [&] { log.push_back("pattern " + files.Pattern()); };
  // The match ignores case, so all three spellings of the extension count and notes.txt drops out.
  // The order ignores it too: by character codes MAIN.HEX would come before blink.hex.
  files.SetPattern("*.HEX");
  ASSERT_TRUE(files.SetPath((root / "hexes").string()));
  ASSERT_TRUE(files.SetPath((root / "hexes").string()));  // unchanged: no event
  ASSERT_EQ(files.ListCount(), 3);
  EXPECT_EQ(files.List(0), "blink.hex");
  EXPECT_EQ(files.List(1), "MAIN.HEX");
  EXPECT_EQ(files.List(2), "Z.Hex");
  // Filling the list highlights nothing, so there is no file name yet.
  EXPECT_EQ(files.FileName(), "");
  EXPECT_EQ(log, (Log{"pattern *.HEX", "path hexes"}));
}

TEST_F(FileListsTest, DirectoryListShowsTheTreeThenSubdirectoriesAndMovesOnEnter) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  dirs.onChange = [&] {
    log.push_back("dir " + fs::path(dirs.Path()).filename().string());
    // The file list follows from inside the handler, which is why both paths agree after each
    // move.
    EXPECT_TRUE(files.SetPath(dirs.Path()));
  };
  ASSERT_TRUE(dirs.SetPath((root / "hexes").string()));
  // Entries up to cur lead from "/" down to the current directory, and its subdirectories follow.
  // If cur were 4, alpha would be entry 5 with five blanks before it, Beta entry 6, and the count
  // 7.
  int cur = dirs.CurrentIndex();
  EXPECT_EQ(dirs.ListIndex(), cur);
  EXPECT_EQ(dirs.List(0), "/");
  EXPECT_EQ(dirs.ListPath(cur), (root / "hexes").string());
  ASSERT_EQ(dirs.ListCount(), cur + 3);
  std::string indent(static_cast<std::size_t>(cur + 1), ' ');
  EXPECT_EQ(dirs.List(cur + 1), indent + "alpha");  // sorted case-blind
  EXPECT_EQ(dirs.List(cur + 2), indent + "Beta");
  dirs.SetFocus();
  // The highlight starts on the current directory, so the first Down reaches alpha and the second
  // Beta.
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);
  hb.PressKey(key::Enter);  // no default button here: the list moves into Beta
  AtIdle([&] {
    EXPECT_EQ(dirs.Path(), (root / "hexes" / "Beta").string());
    EXPECT_EQ(files.Path(), dirs.Path());
    // Beta has no subdirectories, so the list ends with Beta itself.
    EXPECT_EQ(dirs.ListCount(), dirs.CurrentIndex() + 1);
    auto [row, col] = FindText(hb.Grid(), "hexes");
    hb.DoubleClick(row, col);  // back up the tree
  });
  // Runs after the double click queued by the callback above, not straight after the Enter.
  AtIdle([&] {
    EXPECT_EQ(dirs.Path(), (root / "hexes").string());
    form.Unload();
  });
  form.ShowModal();
  EXPECT_EQ(log, (Log{"dir hexes", "dir Beta", "dir hexes"}));
}

TEST_F(FileListsTest, EnteringADirectoryThatWentAwayBeepsAndStays) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  ASSERT_TRUE(dirs.SetPath((root / "hexes").string()));
  dirs.SetFocus();
  hb.PressKey(key::Down);  // alpha
  // The directory has to vanish between the highlight and Enter: the list was read earlier and
  // still offers alpha.
  AtIdle([&] {
    fs::remove_all(root / "hexes" / "alpha");
    hb.PressKey(key::Enter);
  });
  AtIdle([&] { form.Unload(); });
  form.ShowModal();
  EXPECT_EQ(dirs.Path(), (root / "hexes").string());
  EXPECT_EQ(hb.Beeps(), 1);
}

TEST_F(FileListsTest, HighlightingAFileRaisesClickAndDoubleClick) {
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  files.SetPattern("*.HEX");
  ASSERT_TRUE(files.SetPath((root / "hexes").string()));
  files.onClick = [&] { log.push_back("click " + files.FileName()); };
  files.onDblClick = [&] { log.push_back("dblclick " + files.FileName()); };
  files.SetFocus();
  // Nothing is highlighted yet, so this lands on the first file, blink.hex.
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);
  AtIdle([&] {
    // The border takes the first row, so item n is at r.row + 1 + n: MAIN.HEX, item 1, at + 2, and
    // Z.Hex, item 2, at + 3.
    Rect r = files.ScreenRect();
    EXPECT_EQ(Line(r.row + 2, r.col + 1, 8), "MAIN.HEX") << Dump();
    EXPECT_EQ(ColourAt(hb.Grid(), r.row + 2, r.col + 1), "02");  // highlight with the focus
    hb.DoubleClick(r.row + 3, r.col + 2);
  });
  AtIdle([&] { form.Unload(); });
  form.ShowModal();
  EXPECT_EQ(log, (Log{"click blink.hex", "click MAIN.HEX", "click Z.Hex", "dblclick Z.Hex"}));
}

TEST_F(FileListsTest, DriveListFindsTheDriveOfAPath) {
  auto& drives = form.Add<DriveListBox>("Drive1", 9, 38, 1, 20);
  drives.onChange = [&] { log.push_back("drive " + drives.Drive()); };
  EXPECT_EQ(drives.List(0), "/");
  // Takes a whole path and selects the entry it lies under.
  drives.SetDrive(root.string());
  EXPECT_EQ(drives.Drive(), "/");
  EXPECT_TRUE(log.empty());  // it was "/" already
  form.Add<TextBox>("t", 0, 0, 1, 5);
  AtIdle([&] {
    // The client area starts at 2,9, so the control at 9,38 is drawn at 11,47. Its last cell holds
    // the arrow.
    EXPECT_EQ(Line(11, 47, 20), "/                  ▼");
    form.Unload();
  });
  form.ShowModal();
}

TEST_F(FileListsTest, HiddenFilesAndDirectoriesAreNotOffered) {
  fs::create_directories(root / "hexes" / ".git");
  std::ofstream(root / "hexes" / ".hidden.hex") << "x";
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  ASSERT_TRUE(dirs.SetPath((root / "hexes").string()));
  ASSERT_TRUE(files.SetPath(dirs.Path()));
  const std::string indent(static_cast<std::size_t>(dirs.CurrentIndex() + 1), ' ');
  // The count is the same as without .git: the entries up to the current directory, then alpha and
  // Beta.
  ASSERT_EQ(dirs.ListCount(), dirs.CurrentIndex() + 3);
  EXPECT_EQ(dirs.List(dirs.CurrentIndex() + 1), indent + "alpha");
  EXPECT_EQ(dirs.List(dirs.CurrentIndex() + 2), indent + "Beta");
  std::vector<std::string> names;
  for (int i = 0; i < files.ListCount(); ++i) names.push_back(files.List(i));
  EXPECT_EQ(names, (std::vector<std::string>{"blink.hex", "MAIN.HEX", "notes.txt", "Z.Hex"}));  // "*.*"
  // A pattern of separators alone is no pattern: every file.
  files.SetPattern(";");
  // Four, not five: the pattern lets everything through, but .hidden.hex still stays out.
  EXPECT_EQ(files.ListCount(), 4);
  // Typed, a hidden directory is still entered.
  ASSERT_TRUE(dirs.SetPath(".GIT"));
  EXPECT_EQ(dirs.Path(), (root / "hexes" / ".git").string());
}

TEST_F(FileListsTest, ATypedPathFindsItsDirectoriesWhateverTheirCase) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  dirs.onChange = [&] { log.push_back("dir " + fs::path(dirs.Path()).filename().string()); };
  files.onPathChange = [&] { log.push_back("path " + fs::path(files.Path()).filename().string()); };
  ASSERT_TRUE(dirs.SetPath((root / "HEXES" / "beta").string()));
  EXPECT_EQ(dirs.Path(), (root / "hexes" / "Beta").string()) << "the directory as it is spelt";
  // The list is in Beta, so ".." leads to hexes and the rest to alpha. The closing slash does not
  // show up in Path.
  ASSERT_TRUE(dirs.SetPath("../ALPHA/"));  // relative to the list's directory
  EXPECT_EQ(dirs.Path(), (root / "hexes" / "alpha").string());
  ASSERT_TRUE(dirs.SetPath((root / "hexes" / "Alpha").string()));  // the same directory: no change event
  ASSERT_TRUE(files.SetPath((root / "HeXeS").string()));
  EXPECT_EQ(files.Path(), (root / "hexes").string());
  EXPECT_EQ(files.ListCount(), 4);
  // Resolved against the file list's own directory, hexes; the directory list is in alpha by now.
  ASSERT_TRUE(files.SetPath("BETA"));
  EXPECT_EQ(files.Path(), (root / "hexes" / "Beta").string());
  EXPECT_EQ(log, (Log{"dir Beta", "dir alpha", "path hexes", "path Beta"}));
}

TEST_F(FileListsTest, APathThatCannotBeEnteredIsAnErrorAndTheListsStay) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  dirs.onChange = [&] { log.push_back("dir"); };
  files.onPathChange = [&] { log.push_back("path"); };
  ASSERT_TRUE(dirs.SetPath((root / "hexes").string()));
  ASSERT_TRUE(files.SetPath((root / "hexes").string()));
  // Drops the events of the two calls above, so any entry left at the end comes from a call that
  // failed.
  log.clear();
  // Taken before locked is created. A failed call that read the tree again would find one more
  // directory and change the count.
  const int count = dirs.ListCount();
  struct Case {
    std::string path;
    int number;
    const char* text;
  };
  std::vector<Case> cases = {
      {(root / "missing").string(), 76, "Path not found"},
      {(root / "missing" / "deeper").string(), 76, "Path not found"},
      {(root / "hexes" / "MAIN.HEX").string(), 76, "Path not found"},  // a file, not a directory
      {"nowhere", 76, "Path not found"},
  };
  if (geteuid() != 0) {  // root reads any directory
    fs::create_directories(root / "hexes" / "locked");
    fs::permissions(root / "hexes" / "locked", fs::perms::none);
    cases.push_back({(root / "hexes" / "locked").string(), 70, "Permission denied"});
  }
  for (const Case& c : cases) {
    const auto d = dirs.SetPath(c.path);
    // Stops the test if the call succeeded, so error() is read only from a failed result.
    ASSERT_FALSE(d.ok()) << c.path;
    EXPECT_EQ(d.error().number, c.number) << c.path;
    EXPECT_EQ(d.error().text, c.text) << c.path;
    const auto f = files.SetPath(c.path);
    ASSERT_FALSE(f.ok()) << c.path;
    EXPECT_EQ(f.error().number, c.number) << c.path;
  }
  EXPECT_EQ(dirs.Path(), (root / "hexes").string());
  EXPECT_EQ(dirs.ListCount(), count);
  EXPECT_EQ(files.Path(), (root / "hexes").string());
  EXPECT_EQ(files.ListCount(), 4);
  // The message is built only when the check fails, so front() is never called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
  // remove_all in TearDown has to open the directory to empty it, so the owner's rights come back
  // first.
  if (geteuid() != 0) fs::permissions(root / "hexes" / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace vornix::forms::testing
