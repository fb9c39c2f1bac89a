#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    root = fs::path(VORNIX_BINARY_DIR) / "forms_file_lists_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(root / "hexes" / "Beta");
    fs::create_directories(root / "hexes" / "alpha");
    for (const char* name : {"blink.hex", "MAIN.HEX", "notes.txt", "Z.Hex"}) std::ofstream(root / "hexes" / name) << "x";
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST(WildcardMatch, CaseBlindDosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.HEX", "blink.hex", true}, {"*.HEX", "BLINK.HEX.BAK", false}, {"*.HEX", "hex", false},
      {"*.*", "README", true},      {"A?.*", "ab.txt", true},           {"A?.*", "abc.txt", false},
      {"*", "anything", true},      {"*X*", "box.c", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FileListsTest, FileListShowsMatchingFilesAndRaisesPathAndPatternChange) {
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  files.onPathChange = [&] { log.push_back("path " + fs::path(files.Path()).filename().string()); };
  files.onPatternChange = [&] { log.push_back("pattern " + files.Pattern()); };
  files.SetPattern("*.HEX");
  files.SetPath((root / "hexes").string());
  files.SetPath((root / "hexes").string());  // unchanged: no event
  ASSERT_EQ(files.ListCount(), 3);
  EXPECT_EQ(files.List(0), "blink.hex");
  EXPECT_EQ(files.List(1), "MAIN.HEX");
  EXPECT_EQ(files.List(2), "Z.Hex");
  EXPECT_EQ(files.FileName(), "");
  EXPECT_EQ(log, (Log{"pattern *.HEX", "path hexes"}));
  EXPECT_THROW(files.SetPath((root / "missing").string()), fs::filesystem_error);
}

TEST_F(FileListsTest, DirectoryListShowsTheTreeThenSubdirectoriesAndMovesOnEnter) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  auto& files = form.Add<FileListBox>("File1", 7, 2, 11, 16);
  dirs.onChange = [&] {
    log.push_back("dir " + fs::path(dirs.Path()).filename().string());
    files.SetPath(dirs.Path());
  };
  dirs.SetPath((root / "hexes").string());
  int cur = dirs.CurrentIndex();
  EXPECT_EQ(dirs.ListIndex(), cur);
  EXPECT_EQ(dirs.List(0), "/");
  EXPECT_EQ(dirs.ListPath(cur), (root / "hexes").string());
  ASSERT_EQ(dirs.ListCount(), cur + 3);
  std::string indent(static_cast<std::size_t>(cur + 1), ' ');
  EXPECT_EQ(dirs.List(cur + 1), indent + "alpha");  // sorted case-blind
  EXPECT_EQ(dirs.List(cur + 2), indent + "Beta");
  dirs.SetFocus();
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);
  hb.PressKey(key::Enter);  // no default button here: the list moves into Beta
  AtIdle([&] {
    EXPECT_EQ(dirs.Path(), (root / "hexes" / "Beta").string());
    EXPECT_EQ(files.Path(), dirs.Path());
    EXPECT_EQ(dirs.ListCount(), dirs.CurrentIndex() + 1);
    auto [row, col] = FindText(hb.Grid(), "hexes");
    hb.DoubleClick(row, col);  // back up the tree
  });
  AtIdle([&] {
    EXPECT_EQ(dirs.Path(), (root / "hexes").string());
    form.Unload();
  });
  form.ShowModal();
  EXPECT_EQ(log, (Log{"dir hexes", "dir Beta", "dir hexes"}));
}

TEST_F(FileListsTest, EnteringADirectoryThatWentAwayBeepsAndStays) {
  auto& dirs = form.Add<DirListBox>("Dir1", 8, 19, 10, 18);
  dirs.SetPath((root / "hexes").string());
  dirs.SetFocus();
  hb.PressKey(key::Down);  // alpha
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
  files.SetPath((root / "hexes").string());
  files.onClick = [&] { log.push_back("click " + files.FileName()); };
  files.onDblClick = [&] { log.push_back("dblclick " + files.FileName()); };
  files.SetFocus();
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);
  AtIdle([&] {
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
  drives.SetDrive(root.string());
  EXPECT_EQ(drives.Drive(), "/");
  EXPECT_TRUE(log.empty());  // it was "/" already
  form.Add<TextBox>("t", 0, 0, 1, 5);
  AtIdle([&] {
    EXPECT_EQ(Line(11, 47, 20), "/                  ▼");
    form.Unload();
  });
  form.ShowModal();
}

}  // namespace
}  // namespace vornix::forms::testing
