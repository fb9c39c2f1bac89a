// The file dialog MB: its texts, Accept's decisions, and the dialog driven
// through Open on the headless screen over a real directory.
#include <unistd.h>

#include "files_fixture.h"

namespace vornix::ui::testing {
namespace {

TEST(FileDialogTexts, SizeDateAndTime) {
  EXPECT_EQ(FileSizeText(0), "0");
  EXPECT_EQ(FileSizeText(999), "999");
  // Grouping starts at the fourth digit, so 999 stays plain and 1000 gets its first comma.
  EXPECT_EQ(FileSizeText(1000), "1,000");
  EXPECT_EQ(FileSizeText(1234567), "1,234,567");
  EXPECT_EQ(FileDateText(1995, 3, 7), "Mar 07, 1995");
  EXPECT_EQ(FileDateText(2024, 12, 31), "Dec 31, 2024");
  // A month with no name leaves an empty string in front of the blank, while the day and year are
  // still printed.
  EXPECT_EQ(FileDateText(2024, 13, 1), " 01, 2024") << "no name outside 1 to 12";
  struct Case {
    int hour, minute;
    const char* text;
  } times[] = {{14, 5, " 2:05 PM"},  {12, 30, "12:30 PM"}, {0, 15, "12:15 AM"},
               {11, 59, "11:59 AM"}, {23, 0, "11:00 PM"},  {9, 7, " 9:07 AM"}};
  // The hour is padded to two columns with a blank and the minute with a zero. Hours 0 and 12 both
  // show as 12, so 0:15 is 12:15 AM and 14:05 is " 2:05 PM".
  for (const Case& c : times) EXPECT_EQ(FileTimeText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
}

TEST(FileDialogTexts, RejectedCharacters) {
  // Wrapping the literal in std::string keeps its terminating NUL out of the loop; a range-for
  // over the bare literal would test that as well.
  for (char c : std::string("\"+,;<=>[]|\\")) EXPECT_TRUE(RejectedNameCharacter(c)) << c;
  // Separators, dots and wildcards must pass, because the name box also takes paths and patterns
  // such as *.HEX.
  for (char c : std::string("/:.*?aZ09-_ ")) EXPECT_FALSE(RejectedNameCharacter(c)) << c;
}

TEST(DecideAccept, CompletesTheNameOrSaysWhyNot) {
  using Kind = AcceptDecision::Kind;
  // Each row is run with /home/me as the directory shown and /OLD/CURRENT.HEX as the current file.
  // "test" has no extension, so it gains .HEX and becomes /home/me/test.HEX, while prog.hex.bak
  // already has one and is left alone. An absolute path without an extension moves the lists. With
  // Directory as the source the typed "x" is ignored and the current file is the answer.
  struct Case {
    const char* nameBox;
    NameSource source;
    const char* highlighted;
    AcceptDecision expected;
  } cases[] = {
      {"", NameSource::NameBox, "", {Kind::Stop, ""}},
      {" ", NameSource::NameBox, "", {Kind::Stop, ""}},
      {"my file", NameSource::NameBox, "", {Kind::IllegalFilename, ""}},
      {"*.HEX", NameSource::NameBox, "", {Kind::Stop, ""}},
      {"test", NameSource::NameBox, "", {Kind::Accept, "/home/me/test.HEX"}},
      {"sub/blink.hex", NameSource::NameBox, "", {Kind::Accept, "/home/me/sub/blink.hex"}},
      {"prog.hex.bak", NameSource::NameBox, "", {Kind::Accept, "/home/me/prog.hex.bak"}},
      {"/media/usb", NameSource::NameBox, "", {Kind::MoveLists, "/media/usb"}},
      {"/media/usb/x.hex", NameSource::NameBox, "", {Kind::Accept, "/media/usb/x.hex"}},
      {"*.*", NameSource::NameBox, "", {Kind::Stop, ""}},
      {"blink.hex", NameSource::FileList, "blink.hex", {Kind::Accept, "/home/me/blink.hex"}},
      {"x", NameSource::Directory, "", {Kind::Accept, "/OLD/CURRENT.HEX"}},
  };
  // The name keeps its case: of prog.hex and PROG.HEX, the one picked is used.
  for (const Case& c : cases)
    EXPECT_EQ(DecideAccept(c.nameBox, c.source, "/home/me", c.highlighted, "/OLD/CURRENT.HEX"), c.expected)
        << c.nameBox;
  EXPECT_EQ(DecideAccept("x", NameSource::NameBox, "/", "", "").path, "/x.HEX") << "no doubled separator";
  // This stands in for the disk, so the decisions are tested without real directories. It compares
  // exact strings, so it also pins how the joined path is spelled.
  const auto isDirectory = [](const std::string& p) { return p == "/home/me/sub" || p == "/home/me/.."; };
  // The directory check has to come before the extension is added: as sub.HEX the name would no
  // longer match, and would be accepted as a file.
  EXPECT_EQ(DecideAccept("sub", NameSource::NameBox, "/home/me", "", "", isDirectory),
            (AcceptDecision{Kind::MoveLists, "/home/me/sub"}));
  // The two dots stay in the path as typed; the decision does not resolve them to /home.
  EXPECT_EQ(DecideAccept("..", NameSource::NameBox, "/home/me", "", "", isDirectory),
            (AcceptDecision{Kind::MoveLists, "/home/me/.."}));
  EXPECT_EQ(DecideAccept("sub.hex", NameSource::NameBox, "/home/me", "", "", isDirectory),
            (AcceptDecision{Kind::Accept, "/home/me/sub.hex"}));
  // The predicate says no here, so the name is completed just as it is when no predicate is given.
  EXPECT_EQ(DecideAccept("other", NameSource::NameBox, "/home/me", "", "", isDirectory),
            (AcceptDecision{Kind::Accept, "/home/me/other.HEX"}));
}

class FileDialogTest : public FilesTest {
 protected:
  // F3, then each step in turn (the first while the dialog shows).
  template <class... Steps>
  void Open(Steps&&... steps) {
    // The steps run in order. A key's effect is checked in the step after the one that presses it,
    // so keep the press and its expectations apart when adding steps.
    Drive({Keys(hb, {{key::F3, 0}}), std::function<void()>(std::forward<Steps>(steps))...});
  }
  forms::TextBox* Text1() { return Find<forms::TextBox>("Text1"); }
  forms::DirListBox* Dir1() { return Find<forms::DirListBox>("Dir1"); }
  forms::Label* Label4() { return Find<forms::Label>("Label4"); }
};

TEST_F(FileDialogTest, OpensWithItsControlsWhereTheListWasLast) {
  Make("A.HEX", kOneWordHex);
  Open([&] {
    ASSERT_EQ(Active()->Name(), "MB");
    EXPECT_NE(Line(1, 8, 62).find("Open"), std::string::npos) << Dump();
    EXPECT_NE(Line(4, 22, 20).find("*.HEX"), std::string::npos);
    EXPECT_EQ(Line(4, 11, 10), "File Name:");
    EXPECT_EQ(Label4()->Caption(), root);
    EXPECT_EQ(Active()->ActiveControl(), Text1());
    // Five is the whole of "*.HEX". Other tests depend on this selection: they type a name at once
    // and expect it to replace the pattern.
    EXPECT_EQ(Text1()->SelLength(), 5) << "the name box's text is selected";
    EXPECT_NE(Line(10, 11, 16).find("A.HEX"), std::string::npos) << Dump();
    EXPECT_EQ(Line(19, 48, 17), "[X] Remember Path") << Dump();
    EXPECT_EQ(Colour(6, 11), "71") << "the directory label";
    hb.PressKey(key::Escape);
  });
}

// Names longer than the Files list is wide are cut at its border, which
// stays whole.
TEST_F(FileDialogTest, LongFileNamesStayInsideTheFilesList) {
  Make("abcdefghijk.hex", kOneWordHex);           // 15 characters
  Make("b-a-rather-long-name.hex", kOneWordHex);  // 24
  Make("c.hex", kOneWordHex);
  Open([&] {
    const auto r = Find<forms::FileListBox>("File1")->ScreenRect();
    // Two of the 16 columns are border, which leaves 14 for a name. The 15 characters of
    // abcdefghijk.hex therefore lose just the last one. The rows expected below hold only for this
    // width.
    ASSERT_EQ(r.width, 16);
    EXPECT_EQ(Line(r.row + 1, r.col, 16), "│abcdefghijk.he│") << Dump();
    EXPECT_EQ(Line(r.row + 2, r.col, 16), "│b-a-rather-lon│") << Dump();
    EXPECT_EQ(Line(r.row + 3, r.col, 16), "│c.hex         │") << Dump();
    hb.PressKey(key::Escape);
  });
}

TEST_F(FileDialogTest, TypingADirectoryMovesTheListsAndKeepsTheDialogOpen) {
  MakeDir("Sub/Deeper");
  Make("Sub/B.HEX", kOneWordHex);
  // A marker that must survive the whole drive: moving the lists or failing to move them does not
  // change the current file.
  state.hexFileName = "/KEEP.HEX";
  Open(
      [&] {
        // The whole path is in capitals, the test's root included, so each part has to be matched
        // without regard to case. The lists then show the spelling on disk, "Sub".
        hb.TypeText(Upper(Path("sub")));  // typed in capitals, found whatever the case
        hb.PressKey(key::Enter);
      },
      [&] {
        ASSERT_EQ(Active()->Name(), "MB") << "the dialog stays open";
        EXPECT_EQ(Dir1()->Path(), Path("Sub"));
        EXPECT_EQ(Label4()->Caption(), Path("Sub"));
        EXPECT_EQ(Text1()->Text(), "*.HEX");
        EXPECT_EQ(window.fileDialog.lastDialogDirectory, Path("Sub"));
        EXPECT_EQ(state.hexFileName, "/KEEP.HEX");
        EXPECT_NE(Dump().find("B.HEX"), std::string::npos);
        EXPECT_EQ(program.app.ActiveForm()->Name(), "MB");
        // A relative name is joined to the directory now shown. Since that names a directory, it
        // is opened and not completed to DEEPER.HEX.
        hb.TypeText("DEEPER");  // within the directory shown
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Dir1()->Path(), Path("Sub/Deeper"));
        // One that is not there: Path not found, and the dialog stays.
        hb.TypeText(Path("nowhere"));
        // An absolute path without an extension counts as a move of the lists, so the missing
        // directory is reported as a path error and no file name is made of it.
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MsgBox");
        EXPECT_TRUE(MessageShows("ERROR 76")) << Dump();
        EXPECT_TRUE(MessageShows("Path not found"));
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MB");
        // The failed move leaves the list at the last directory that opened.
        EXPECT_EQ(Dir1()->Path(), Path("Sub/Deeper"));
        hb.PressKey(key::Escape);
      });
}

TEST_F(FileDialogTest, TypingANameLoadsItFromTheDirectoryShown) {
  Make("test.hex", kOneWordHex);
  // A decoy of the same name whose word 0 is 0x0000. Since test.hex in the directory shown holds
  // 0x2801 there, the buffer tells which of the two was loaded.
  Make("other/test.hex", ":020000000000FE\r\n:00000001FF\r\n");
  Open(
      [&] {
        hb.TypeText("test");
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form) << "the dialog is gone";
        EXPECT_EQ(state.hexFileName, Path("test.hex")) << "as it is on disk";
        EXPECT_EQ(session.buffer.program[0], 0x2801) << "from the directory shown, found case-blind";
        // The caption drops the directory and the extension and is in capitals, though the file on
        // disk is in lower case.
        EXPECT_EQ(mf.label49->Caption(), "TEST");
        EXPECT_EQ(state.recentFiles[0].recentPath, Path("test.hex"));
        EXPECT_EQ(hb.Tones().back(), (std::pair<int, double>{2500, 0.5}));
        EXPECT_EQ(hb.Beeps(), 0);
      });
}

TEST_F(FileDialogTest, ABlankInTheNameIsAnIllegalFilename) {
  Open(
      [&] {
        hb.TypeText("my file");
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MsgBox");
        EXPECT_TRUE(MessageShows("ILLEGAL FILENAME"));
        EXPECT_TRUE(MessageShows("MS-DOS filenames cannot contain a space."));
        EXPECT_EQ(hb.Beeps(), 1);
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MB") << "the dialog stays open";
        EXPECT_EQ(Text1()->Text(), "my file");
        hb.PressKey(key::Escape);
      });
  EXPECT_EQ(state.hexFileName, "");
}

TEST_F(FileDialogTest, APlusOnlySoundsTheLowTone) {
  Open(
      [&] {
        // Tones from opening the dialog are dropped here, so the exact list compared in the next
        // step holds only what the plus caused.
        hb.ClearSounds();
        hb.TypeText("+");
      },
      [&] {
        EXPECT_EQ(Text1()->Text(), "*.HEX") << "nothing inserted, the selection kept";
        EXPECT_EQ(hb.Tones(), (std::vector<std::pair<int, double>>{{100, 3}}));
        EXPECT_EQ(hb.Beeps(), 0);
        // The "a" replaces the selected pattern, and the rest is added after it.
        hb.TypeText("a/b:c.*");
        hb.TypeText("\\[");
      },
      [&] {
        EXPECT_EQ(Text1()->Text(), "a/b:c.*") << "path characters go in";
        // One tone for the plus and one each for the backslash and the bracket; the accepted
        // characters are silent.
        EXPECT_EQ(hb.Tones().size(), 3u);
        hb.PressKey(key::Escape);
      });
}

TEST_F(FileDialogTest, HighlightingShowsTheFileAndCancelKeepsTheCurrentFile) {
  const std::string current = Make("CURRENT.HEX", kOneWordHex);
  const std::string other = Make("OTHER.HEX", std::string(1234, 'x'));
  SetLocalTime(other, 1995, 3, 7, 14, 5);
  ASSERT_TRUE(Drive({[&] {
                       state.hexFileName = Upper(current);
                       ASSERT_TRUE(files.LoadHexFile());
                       // A change made only in memory, so the save at the end writes something
                       // that CURRENT.HEX did not hold when it was loaded.
                       session.buffer.program[1] = 0x1111;
                       hb.PressKey(key::F3);
                     },
                     [&] {
                       auto* file1 = Find<forms::FileListBox>("File1");
                       ClickOn(*file1, 2, 1);  // the second name: OTHER.HEX
                     },
                     [&] {
                       EXPECT_EQ(Text1()->Text(), "OTHER.HEX");
                       EXPECT_EQ(Find<forms::Label>("lblFilename")->Caption(), "OTHER.HEX");
                       EXPECT_EQ(Find<forms::Label>("lblFileSize")->Caption(), "1,234");
                       EXPECT_EQ(Find<forms::Label>("lblFileDate")->Caption(), "Mar 07, 1995");
                       EXPECT_EQ(Find<forms::Label>("lblFileTime")->Caption(), " 2:05 PM");
                       EXPECT_EQ(window.fileDialog.nameSource, NameSource::FileList);
                       EXPECT_EQ(Line(20, 27, 9), "    1,234") << "right-aligned";
                       ClickOn(*Find<forms::CommandButton>("Command2"), 1, 3);  // CANCEL
                     },
                     [&] {
                       EXPECT_EQ(Active(), &mf.form);
                       EXPECT_EQ(state.hexFileName, (current));
                       hb.PressKey(key::F2);  // Save: to the file that was current before
                     }}));
  EXPECT_EQ(Read(other), std::string(1234, 'x'));
  // A search limited to position 0 is a test for the beginning. The record holds 16 bytes from
  // address 0, low byte first: 0128 is 0x2801, 1111 is the change made above, and FF3F is 0x3FFF
  // in the next word.
  EXPECT_EQ(Read(current).rfind(":1000000001281111FF3F", 0), 0u) << Read(current);
}

TEST_F(FileDialogTest, TheTimeOnTheTwelveHourClock) {
  SetLocalTime(Make("A.HEX", "x"), 2001, 1, 2, 12, 30);
  SetLocalTime(Make("B.HEX", "x"), 2001, 1, 2, 0, 15);
  std::vector<std::string> shown;
  Open([&] {
    auto* file1 = Find<forms::FileListBox>("File1");
    file1->SetListIndex(0);
    // Setting the index updates the labels at once, so both captions can be read within one step.
    shown.push_back(Find<forms::Label>("lblFileTime")->Caption());
    file1->SetListIndex(1);
    shown.push_back(Find<forms::Label>("lblFileTime")->Caption());
    hb.PressKey(key::Escape);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"12:30 PM", "12:15 AM"}));
}

TEST_F(FileDialogTest, RememberPathOnAndOff) {
  MakeDir("start");
  MakeDir("visited");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(Path("start").c_str()), 0);
  window.fileDialog.lastDialogDirectory.clear();
  std::vector<std::string> opened;
  // Works only while the dialog is showing, since it looks Dir1 up in it.
  auto note = [&] { opened.push_back(Dir1()->Path()); };
  Drive({Keys(hb, {{key::F3, 0}}),
         [&] {
           note();  // nothing visited yet: the process's directory
           hb.TypeText(Path("visited"));
           hb.PressKey(key::Enter);
           // Leaving by Escape still counts as a visit: the directory is remembered when the lists
           // move, not when a file is accepted.
           hb.PressKey(key::Escape);
         },
         Keys(hb, {{key::F3, 0}}),
         [&] {
           note();                  // remembered
           hb.PressKey('R', kAlt);  // untick Remember Path
           hb.PressKey(key::Escape);
         },
         Keys(hb, {{key::F3, 0}}),
         [&] {
           note();  // not remembered
           // The tick box keeps its state from one opening to the next, even though the path is no
           // longer kept.
           EXPECT_EQ(Find<forms::CheckBox>("Check1")->Value(), 0);
           hb.PressKey(key::Escape);
         }});
  // The working directory belongs to the whole process, so it is put back before the results are
  // compared; a failure below cannot leave later tests in "start".
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(opened, (std::vector<std::string>{Path("start"), Path("visited"), Path("start")}));
  EXPECT_FALSE(window.fileDialog.rememberPath);
}

TEST_F(FileDialogTest, OkOnAHighlightedDirectoryOpensIt) {
  MakeDir("inner");
  Open(
      [&] {
        // CurrentIndex is the row of the open directory and its subdirectories follow it, so the
        // next row is "inner". This only moves the highlight; Enter is what opens it.
        Dir1()->SetListIndex(Dir1()->CurrentIndex() + 1);  // the subdirectory
        hb.PressKey(key::Enter);
      },
      [&] {
        EXPECT_EQ(Active()->Name(), "MB");
        EXPECT_EQ(Dir1()->Path(), Path("inner"));
        hb.PressKey(key::Escape);
      });
}

TEST_F(FileDialogTest, ADoubleClickOnAFileOpensIt) {
  Make("B.HEX", kOneWordHex);
  Open(
      [&] {
        auto* file1 = Find<forms::FileListBox>("File1");
        const auto r = file1->ScreenRect();
        // One row down and two columns in lands inside the border, on the first name. The double
        // click both picks the file and accepts it, so no Enter follows.
        hb.DoubleClick(r.row + 1, r.col + 2);
      },
      [&] {
        EXPECT_EQ(Active(), &mf.form);
        EXPECT_EQ(state.hexFileName, Path("B.HEX"));
        EXPECT_EQ(mf.label49->Caption(), "B");
      });
}

}  // namespace
}  // namespace vornix::ui::testing
