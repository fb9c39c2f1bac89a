// Open, Save and Save As with the HEX reader and writer behind them, the data
// EEPROM page's variants, the error traps and the recent files of the File
// menu, over real files.
#include <cerrno>

#include "core/recent_files.h"
#include "files_fixture.h"
#include "hexfile/hex_writer.h"

namespace vornix::ui::testing {
namespace {

// Runs the window's file commands against real files in a test directory and checks three things
// together: the bytes on disk, the session's buffer, and what the window and its File menu show. A
// test makes its files, brings one in with LoadFile or types a name through SaveAs, and hands
// Drive a list of steps that press keys and look at the result. The current name, the overwrite
// question and the recent files live in the shared state, so one step's outcome decides how the
// next save or load behaves. The last tests cover names that differ in case alone.
constexpr int k16C74 = 10;
constexpr int k16C84 = 12;

// The HEX text a save of the buffer writes.
std::string Records(const Session& s, bool eepromPage) {
  // Expected file contents come from the same formatter and the buffer as it stands at the time of
  // the call, so call it before changing the buffer again.
  return FormatHexRecords(s.buffer, s.CurrentDevice(), eepromPage);
}

// LoadFile calls the load directly and skips the dialogs, while SaveAs goes through the keyboard
// so that the dialog and its questions take part.
class FileCommandsTest : public FilesTest {
 protected:
  // Makes `path` the current file by loading it.
  void LoadFile(const std::string& path) {
    // The name goes in as capitals and the load replaces it with the spelling found on disk, which
    // is why tests can compare hexFileName with the path Make returned.
    state.hexFileName = Upper(path);
    // A fatal assertion in a helper leaves the helper alone; the calling test carries on after a
    // failed load.
    ASSERT_TRUE(files.LoadHexFile()) << path;
  }
  // Save As with `name` typed into the dialog, then `after`.
  template <class... Steps>
  void SaveAs(const std::string& name, Steps&&... after) {
    // F12 opens the dialog, and the name is typed in a step of its own because the dialog has to
    // be up first. The caller's steps are wrapped as std::function so that lambdas of different
    // types fit in one list.
    Drive({Keys(hb, {{key::F12, 0}}),
           [&, name] {
             hb.TypeText(name);
             hb.PressKey(key::Enter);
           },
           std::function<void()>(std::forward<Steps>(after))...});
  }
};

TEST_F(FileCommandsTest, SaveAsWritesTheBufferAndMakesTheFileCurrent) {
  session.buffer.program[5] = 0x0123;
  SaveAs("saved", [&] {
    EXPECT_EQ(Active(), &mf.form);
    // The extension is added in capitals while the typed part keeps its case: "saved" becomes
    // "saved.HEX". The label shows the name alone, in capitals.
    EXPECT_EQ(state.hexFileName, Path("saved.HEX")) << "a new file: the name as typed";
    EXPECT_EQ(mf.label49->Caption(), "SAVED");
    EXPECT_EQ(Line(2, 2, 8), "SAVED   ");
    EXPECT_EQ(state.recentFiles[0].recentPath, Path("saved.HEX"));
    EXPECT_TRUE(mf.mnuTopFiles[0]->Visible());
    EXPECT_EQ(hb.Beeps(), 0);
  });
  EXPECT_EQ(Read(Path("saved.HEX")), Records(session, false)) << "a new file gets the name as typed";
}

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAsksOnceAndALaterSaveDoesNot) {
  const std::string existing = Make("exist.hex", "old contents");
  // The dialog turns EXIST into EXIST.HEX, which is not on disk in that spelling. The match with
  // exist.hex is made without regard to case, so the question comes up and no second file is
  // created.
  SaveAs(
      "EXIST",
      [&] {
        EXPECT_EQ(Active()->Name(), "MsgBox");
        EXPECT_TRUE(MessageShows(" WARNING: File exists ")) << Dump();
        EXPECT_TRUE(MessageShows("Do you want to overwrite the file?"));
        EXPECT_TRUE(MessageShows("Cancel"));
        EXPECT_EQ(hb.Beeps(), 1);
        hb.PressKey(key::Enter);  // OK
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(Read(existing), Records(session, false)) << "the file that matched case-blind was replaced";
        EXPECT_FALSE(std::filesystem::exists(Path("EXIST.HEX")));
        EXPECT_FALSE(state.confirmOverwrite);
        // The buffer is changed so that the F2 save has something new to write; otherwise the file
        // would compare equal even if F2 did nothing.
        session.buffer.program[0] = 0x0001;
        hb.ClearSounds();
        hb.PressKey(key::F2);
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form) << "no question this time";
        EXPECT_EQ(hb.Beeps(), 0);
        EXPECT_EQ(Read(existing), Records(session, false));
      });
}

TEST_F(FileCommandsTest, CancellingTheOverwriteKeepsTheFileAndTheCurrentName) {
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  const std::string other = Make("OTHER.HEX", "keep me");
  LoadFile(current);
  session.buffer.program[1] = 0x1111;
  // By the time the question is shown a new name has been chosen, so Cancel has to leave the old
  // one in force. The F2 that follows proves it by writing CURRENT.HEX and leaving OTHER.HEX
  // alone.
  SaveAs(
      "other",
      [&] {
        ASSERT_TRUE(MessageShows(" WARNING: File exists "));
        hb.PressKey(key::Escape);  // Cancel
      },
      [&] {
        EXPECT_EQ(Read(other), "keep me");
        EXPECT_EQ(state.hexFileName, (current)) << "the name label49 shows";
        EXPECT_EQ(mf.label49->Caption(), "CURRENT");
        hb.PressKey(key::F2);  // Save: the current file, not the one declined
      });
  EXPECT_EQ(Read(other), "keep me");
  EXPECT_EQ(Read(current), Records(session, false));
}

TEST_F(FileCommandsTest, SaveWithoutACurrentFileIsSaveAs) {
  Drive({Keys(hb, {{key::F2, 0}}), [&] {
           EXPECT_EQ(Active()->Name(), "MB");
           EXPECT_NE(Line(1, 8, 62).find("Save As"), std::string::npos) << Dump();
           // F2 with no name takes the Save As path, and this flag is what makes a later choice of
           // an existing file ask first. It is false again once an overwrite has been confirmed.
           EXPECT_TRUE(state.confirmOverwrite);
           hb.PressKey(key::Escape);
         }});
}

TEST_F(FileCommandsTest, ASaveIntoAMissingDirectoryIsPathNotFound) {
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  LoadFile(current);
  SaveAs(
      Path("nodir") + "/x.hex",
      [&] {
        EXPECT_EQ(Active()->Name(), "MsgBox");
        EXPECT_TRUE(MessageShows("ERROR 76")) << Dump();
        EXPECT_TRUE(MessageShows("Path not found"));
        EXPECT_EQ(hb.Beeps(), 1);
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(state.hexFileName, (current));
        EXPECT_EQ(mf.label49->Caption(), "CURRENT");
        // CURRENT.HEX holds slot 0. Had the failed name been added to the list, CURRENT.HEX would
        // have moved down into slot 1.
        EXPECT_EQ(state.recentFiles[1].recentPath, "") << "the recent files are not changed";
      });
  EXPECT_FALSE(std::filesystem::exists(Path("nodir")));
}

// Every write fails as on a full disk.
class FullDisk final : public FileWriteOps {
 public:
  // ENOSPC is what the save turns into ERROR 61, Disk full. The other operations go to the real
  // ones, so the write is the single step that fails.
  ssize_t Write(int, const void*, std::size_t) override {
    errno = ENOSPC;
    return -1;
  }
  int CheckWritable(const char* path) override { return RealFileWriteOps().CheckWritable(path); }
  int Fsync(int fd) override { return RealFileWriteOps().Fsync(fd); }
  int Rename(const char* from, const char* to) override { return RealFileWriteOps().Rename(from, to); }
};

TEST_F(FileCommandsTest, AFailedSaveShowsItsErrorAndLeavesTheOldFileWhole) {
  FullDisk disk;
  MainFileCommands failing(mf, disk);
  // From here F2 in the window reaches the commands that write through the full disk. The load
  // below uses them too and succeeds, since reading does not pass through Write.
  mf.InstallCommands(commands, failing, commands);
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  state.hexFileName = Upper(current);
  ASSERT_TRUE(failing.LoadHexFile());
  session.buffer.program[0] = 0;
  Drive({Keys(hb, {{key::F2, 0}}), [&] {
           EXPECT_TRUE(MessageShows("ERROR 61")) << Dump();
           EXPECT_TRUE(MessageShows("Disk full"));
           hb.PressKey(key::Enter);
         }});
  EXPECT_EQ(Read(current), kOneWordHex);
  // One entry in the directory means CURRENT.HEX alone, so whatever the save created before the
  // write failed has been removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1) << "no temporary file is left";
  EXPECT_EQ(state.hexFileName, (current));
}

TEST_F(FileCommandsTest, AMissingRecentFileKeepsTheCurrentOne) {
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  LoadFile(current);
  state.recentFiles[1] = {Upper(Path("GONE.HEX")), "GONE"};
  // The list was edited directly, so the menu has to be rebuilt before Alt+F, 2 can pick the new
  // entry.
  files.RefreshRecentMenu();
  session.buffer.program[0] = 0x0AAA;
  Drive({[&] {
           hb.PressKey('F', kAlt);
           hb.PressKey('2');
         },
         [&] {
           EXPECT_TRUE(MessageShows("ERROR 53")) << Dump();
           EXPECT_TRUE(MessageShows("File not found"));
           EXPECT_TRUE(MessageShows(Upper(Path("GONE.HEX")))) << "which file: " << Dump();
           hb.PressKey(key::Enter);
         }});
  // Menu item 2 is index 1. The selection is recorded even though the load fails, while the
  // buffer, name and label keep their values because the file could not be opened at all.
  EXPECT_EQ(window.recentSelected, 1);
  EXPECT_EQ(session.buffer.program[0], 0x0AAA) << "the buffer is untouched";
  EXPECT_EQ(state.hexFileName, (current));
  EXPECT_EQ(mf.label49->Caption(), "CURRENT");
}

TEST_F(FileCommandsTest, ALoadThatFailsHalfWayForgetsTheCurrentFile) {
  // The device is chosen before loading, because it is the one this file's addresses are meant to
  // overrun.
  mf.ConfirmDevice(k16C74);
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  LoadFile(current);
  // Eight words from 0xFFC run past the buffer's last cell.
  const std::string bad = Make("BAD.HEX",
                               ":020000000000FE\r\n"
                               ":101FF80000000000000000000000000000000000D9\r\n"
                               ":00000001FF\r\n");
  state.hexFileName = Upper(bad);
  Drive({[&] { files.LoadHexFile(); },
         [&] {
           EXPECT_TRUE(MessageShows("ERROR 9")) << Dump();
           EXPECT_TRUE(MessageShows("Subscript out of range"));
           hb.PressKey(key::Enter);
         }});
  // The first record of BAD.HEX is good and puts 0 over the 0x2801 loaded before; the second one
  // fails. The buffer is then a mixture, so the name is cleared, unlike after a file that could
  // not be opened.
  EXPECT_EQ(session.buffer.program[0], 0) << "what was read stays";
  EXPECT_EQ(state.hexFileName, "") << "neither file is what the buffer holds";
  EXPECT_EQ(mf.label49->Caption(), "");
  EXPECT_EQ(mf.programLines[0]->Caption().substr(0, 10), "0000: 0000") << "the page shows it";
}

TEST_F(FileCommandsTest, TheLoadFinishesOnTheWindow) {
  mf.ConfirmDevice(k16C84);
  // Record addresses count bytes and a word takes two, low byte first. 0x0000 holds 01 28, the
  // word 0x2801; 0x4000 is word 0x2000, with the four ID words 1 to 4; 0x400E is word 0x2007, the
  // configuration F1 3F, or 0x3FF1; 0x4200 is word 0x2100, where the data EEPROM starts with 0x41.
  const std::string file = Make("FULL.HEX",
                                ":020000000128D5\r\n"
                                ":084000000100020003000400AE\r\n"
                                ":02400E00F13F80\r\n"
                                ":10420000410000000000000000000000000000006D\r\n"
                                ":00000001FF\r\n");
  // The scroll bar and the menu item are first put in the wrong state, so that the checks below
  // show the load itself sets them right.
  mf.VScroll1->SetValue(20);
  mf.mnuProgIDOnly->SetEnabled(false);
  LoadFile(file);
  EXPECT_EQ(mf.VScroll1->Value(), 0);
  EXPECT_EQ(mf.programLines[0]->Caption().substr(0, 10), "0000: 2801");
  EXPECT_EQ(mf.lblID->Caption(), "01020304");
  EXPECT_EQ(session.buffer.config, 0x3FF1u);
  // The low two bits of 0x3FF1 are 01, which on this part selects the XT oscillator.
  EXPECT_TRUE(mf.optXT->Value()) << "the controls follow the configuration word";
  EXPECT_TRUE(mf.mnuProgIDOnly->Enabled());
  EXPECT_EQ(mf.label49->Caption(), "FULL");
  EXPECT_EQ(mf.txtData->Text(), "2801") << "the editor's cell at address 0";
  EXPECT_EQ(session.buffer.eeprom[0], 0x41);
  EXPECT_EQ(hb.Tones(), (std::vector<std::pair<int, double>>{{2500, 0.5}}));

  // A damaged record still loads, and says so after the tone.
  Make("DAMAGED.HEX", ":020000000128D6\r\n:00000001FF\r\n");
  Drive({[&] {
           state.hexFileName = Upper(Path("DAMAGED.HEX"));
           files.LoadHexFile();
         },
         [&] {
           EXPECT_TRUE(MessageShows("WARNING")) << Dump();
           // The second tone has already sounded when the warning appears, so the load was
           // complete before the person was told.
           EXPECT_EQ(hb.Tones().size(), 2u);
           hb.PressKey(key::Enter);
         }});
  EXPECT_EQ(mf.label49->Caption(), "DAMAGED");
}

TEST_F(FileCommandsTest, LoadAndSaveOnTheDataEepromPageStayCurrentAfterLeavingIt) {
  mf.ConfirmDevice(k16C84);
  const std::string programFile = Make("PROGRAM.HEX", kOneWordHex);
  LoadFile(programFile);
  // The file also carries a program word, 0x0000 at address 0. The buffer keeping its 0x2801
  // further down shows that a load on this page skips it.
  const std::string data = Make("DATA.HEX",
                                ":020000000000FE\r\n"
                                ":10420000410042000000000000000000000000002B\r\n"
                                ":00000001FF\r\n");
  Drive({Keys(hb, {{'M', kCtrl}}),
         [&] {
           ASSERT_TRUE(mf.EepromPageShown());
           EXPECT_EQ(mf.label49->Caption(), "");
           state.hexFileName = Upper(data);
           ASSERT_TRUE(files.LoadHexFile());
           EXPECT_EQ(session.buffer.eeprom[0], 0x41);
           EXPECT_EQ(session.buffer.eeprom[1], 0x42);
           EXPECT_EQ(session.buffer.program[0], 0x2801) << "only the data EEPROM comes in";
           EXPECT_EQ(mf.label49->Caption(), "") << "label49 stays as it was on the page";
           EXPECT_EQ(state.recentFiles[0].recentPath, (data));
           EXPECT_EQ(mf.eepromLines[0]->Caption().substr(0, 12), "0000: 41 42 ");
           // Leaving the page is what brings the label up to date: it stayed empty after the load
           // and takes the name from the current file now.
           ClickOn(*mf.Command1, 1, 3);  // EXIT BACK
         },
         [&] {
           EXPECT_FALSE(mf.EepromPageShown());
           EXPECT_EQ(mf.label49->Caption(), "DATA") << "the file last loaded is current";
           EXPECT_EQ(state.hexFileName, (data));
         }});

  // A save on the page writes the data EEPROM only and shows its name at once.
  Drive({Keys(hb, {{'M', kCtrl}}), Keys(hb, {{key::F12, 0}}),
         [&] {
           hb.TypeText("eeonly");
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(mf.label49->Caption(), "EEONLY");
           ClickOn(*mf.Command1, 1, 3);
         },
         [&] {
           EXPECT_EQ(mf.label49->Caption(), "EEONLY");
           EXPECT_EQ(state.hexFileName, Path("eeonly.HEX"));
         }});
  const std::string saved = Read(Path("eeonly.HEX"));
  // 0x4200 is the byte address of the first data EEPROM cell. A cell fills a whole word with its
  // high byte zero, so 0x41 and 0x42 are written as 4100 and 4200.
  EXPECT_EQ(saved.rfind(":1042000041004200", 0), 0u) << saved;
  // A record of 16 bytes carries 8 cells, so eight records cover the part's 64 cells; the ninth
  // line is the end record.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 9) << "eight data EEPROM records and the end";
}

TEST_F(FileCommandsTest, RecentFilesInTheFileMenu) {
  const std::string a = Make("A.HEX", kOneWordHex), b = Make("B&C.HEX", kOneWordHex);
  LoadFile(a);
  LoadFile(b);
  // Loading a listed file does not move it to the front, so slot 0 is the newest addition and not
  // always the current file.
  LoadFile(a);  // already listed: stays second
  EXPECT_EQ(state.recentFiles[0].recentPath, (b));
  EXPECT_EQ(state.recentFiles[1].recentPath, (a));
  // An & marks the shortcut letter in a caption, so one that belongs to the file name is doubled.
  // The shown name is padded to 12 characters, the length of a full 8.3 name: B&C.HEX has 7 and
  // gets 5 spaces.
  EXPECT_EQ(mf.mnuTopFiles[0]->Caption(), "&1: B&&C.HEX     ");
  EXPECT_EQ(mf.mnuTopFiles[1]->Caption(), "&2: A.HEX       ");
  EXPECT_TRUE(mf.separ67->Visible());
  EXPECT_FALSE(mf.mnuTopFiles[2]->Visible());
  // Ctrl+F switches the menu from short names to full paths and back. The captions change at once,
  // before the menu is opened.
  Drive({Keys(hb, {{'F', kCtrl}}),
         [&] {
           EXPECT_TRUE(mf.mnuTopFileOptions->Checked());
           EXPECT_EQ(hb.Tones().back(), (std::pair<int, double>{2000, 0.5}));
           EXPECT_EQ(mf.mnuTopFiles[1]->Caption(), "&2: " + (a));
           hb.PressKey('F', kAlt);
         },
         [&] {
           EXPECT_NE(Dump().find("1: " + (b).substr(0, 20)), std::string::npos) << Dump();
           hb.PressKey('1');  // loads B&C.HEX
         },
         [&] { EXPECT_EQ(mf.label49->Caption(), "B&&C"); }});
  EXPECT_EQ(window.recentSelected, 0);
  EXPECT_EQ(state.hexFileName, (b));
}

// Full paths too long for the screen are shortened in the File menu,
// keeping their end: the menu stays inside the 80 columns, its border and
// shortcuts whole.
TEST_F(FileCommandsTest, LongRecentPathsKeepTheFileMenuOnTheScreen) {
  // The path is 100 characters long, 1 + 90 + 9, so it cannot fit in 80 columns even without the
  // menu's border and shortcut.
  const std::string path = "/" + std::string(90, 'd') + "/LONG.HEX";
  state.recentFiles[0] = {path, "LONG"};
  files.RefreshRecentMenu();
  Drive({Keys(hb, {{'F', kCtrl}}), [&] { hb.PressKey('F', kAlt); },
         [&] {
           const auto [row, col] = forms::FindText(hb.Grid(), "1: ...");
           ASSERT_GE(row, 0) << Dump();
           // The text is read from the screen just after "1: ", so this checks that the shortened
           // path is drawn whole and not cut off by the menu.
           EXPECT_EQ(Line(row, col + 3, static_cast<int>(ShownRecentPath(path).size())), ShownRecentPath(path))
               << Dump();
           EXPECT_TRUE(ShownRecentPath(path).ends_with("dd/LONG.HEX"));
           // Columns count from 0, so 79 is the last one, and the menu's right border has to be
           // there.
           EXPECT_EQ(Line(row, 79, 1), "│") << Dump();
           EXPECT_TRUE(MessageShows("F3")) << "the shortcuts are still shown: " << Dump();
           hb.PressKey(key::Escape);
         }});
}

TEST_F(FileCommandsTest, RecentFilesComeFromTheStartDirectoryAndGoBackAtExit) {
  // The middle line is empty on purpose: it keeps its slot, so the third entry stays third and is
  // shown in menu item 3 while item 2 is hidden.
  Make("sd/topfiles.ini", "/w/first\r\n\r\n/W/THIRD.HEX\r\n");
  state.startDirectory = Path("sd");
  program.fileCommands.LoadRecentFiles();
  program.fileCommands.RefreshRecentMenu();
  EXPECT_EQ(mf.mnuTopFiles[0]->Caption(), "&1: FIRST.HEX   ");
  EXPECT_FALSE(mf.mnuTopFiles[1]->Visible()) << "an empty line is no item";
  EXPECT_TRUE(mf.mnuTopFiles[2]->Visible());
  // The window is switched to the program's own commands, since its exit step is what writes the
  // list back.
  mf.InstallCommands(commands, program.fileCommands, program.programCommands);
  state.hexFileName = Upper(Make("NEW.HEX", kOneWordHex));
  ASSERT_TRUE(program.fileCommands.LoadHexFile());
  session.DemoMode = true;  // no programmer to power down
  EXPECT_FALSE(Drive({Keys(hb, {{'X', kAlt}})})) << "Alt+X ends the program";
  // The new file takes the first line and the others move down by one, the empty slot with them.
  // The entry without an extension comes back with .HEX, and unused slots are written as empty
  // lines.
  EXPECT_EQ(Read(Path("sd/topfiles.ini")),
            (Path("NEW.HEX")) + "\r\n/w/first.HEX\r\n\r\n/W/THIRD.HEX\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace vornix::ui::testing

namespace vornix::ui::testing {
namespace {

// Of prog.hex and PROG.HEX in one directory, the one picked is the one
// opened and the one replaced; the other is left as it was.
class CaseVariantsTest : public FileCommandsTest {
 protected:
  // The two files hold different words, so the buffer tells which one was opened: 0x2801 for this
  // one, 0x2802 for the other. They are made as the fixture is constructed, before a test body
  // runs.
  const std::string lower = Make("prog.hex", kOneWordHex);                           // 0x2801
  const std::string upper = Make("PROG.HEX", ":020000000228D4\r\n:00000001FF\r\n");  // 0x2802
};

TEST_F(CaseVariantsTest, TheFileDialogsPickIsTheFileOpenedAndReplaced) {
  auto* file1 = static_cast<forms::FileListBox*>(nullptr);
  // The file is picked in the dialog and not with LoadFile, which turns the name into capitals and
  // would lose the spelling under test.
  Drive({Keys(hb, {{key::F3, 0}}),
         [&] {
           file1 = Find<forms::FileListBox>("File1");
           ASSERT_NE(file1, nullptr);
           const auto r = file1->ScreenRect();
           // A fatal check of the row comes before the double click, so that a change in the
           // list's order stops this step instead of opening the other file.
           ASSERT_NE(Line(r.row + 2, r.col + 1, 8).find("prog.hex"), std::string::npos) << Dump();
           hb.DoubleClick(r.row + 2, r.col + 2);  // the second row: prog.hex
         },
         [&] {
           EXPECT_EQ(state.hexFileName, lower);
           EXPECT_EQ(session.buffer.program[0], 0x2801);
         }});
  session.buffer.program[0] = 0x0005;
  // The typed name matches one file exactly, so that file is the target although PROG.HEX would
  // match without regard to case.
  SaveAs(
      "prog.hex", [&] { hb.PressKey(key::Enter); },  // OK to overwrite
      [&] { EXPECT_EQ(state.hexFileName, lower); });
  EXPECT_EQ(Read(lower), Records(session, false));
  EXPECT_EQ(Read(upper), ":020000000228D4\r\n:00000001FF\r\n") << "the other spelling is untouched";
}

TEST_F(CaseVariantsTest, SeveralSpellingsAndNoneExactSayWhichInsteadOfPicking) {
  // A third spelling joins the two from the fixture. The name typed below, PROG.hex, equals none
  // of them but matches all three when case is ignored.
  Make("Prog.hex", kOneWordHex);
  session.buffer.program[0] = 0x0005;
  Drive({Keys(hb, {{key::F3, 0}}),
         [&] {
           hb.TypeText("PROG.hex");
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_TRUE(MessageShows("ERROR 75")) << Dump();
           // The message lists the candidates with capitals first, as plain byte order gives them,
           // and the load stops before the buffer is touched.
           EXPECT_TRUE(MessageShows("PROG.HEX, Prog.hex, prog.hex")) << Dump();
           hb.PressKey(key::Enter);
         }});
  EXPECT_EQ(session.buffer.program[0], 0x0005) << "nothing was loaded";
}

}  // namespace
}  // namespace vornix::ui::testing
