// The compare view CM: its layout, the all-lines and errors-only listings
// with their scroll maxima and markers, and its keys. Without a programmer
// (DemoMode) it compares the buffer with the images the last read left.
#include "ui/compare_dialog.h"

#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

class CompareTest : public UiTest {
 protected:
  CompareTest() {
    mf.InstallCommands(program.deviceCommands, commands, commands);
    session.DemoMode = true;
    mf.ConfirmDevice(12);  // 16C84: 1024 words, 64 bytes of data EEPROM
  }
  // Returns whichever form is active, so Scroll, Find and Listed reach the compare view only while
  // it is open; once it is closed, this is the main form.
  forms::Form* Cm() { return program.app.ActiveForm(); }
  forms::VScrollBar& Scroll() { return static_cast<forms::VScrollBar&>(*Cm()->Find("VScroll1")); }
  forms::Control& Find(const char* name) { return *Cm()->Find(name); }
  // Listing line i (Label1 .. Label16) as the screen shows it.
  std::string Listed(int i) {
    // i counts from 0 and the labels from 1: Listed(3) reads Label4.
    const forms::Rect r = Find(("Label" + std::to_string(i + 1)).c_str()).ScreenRect();
    return Line(r.row, r.col, r.width);
  }
  // Makes the part differ from the buffer at these program addresses.
  void Differ(std::initializer_list<int> addresses) {
    // 0x0123 differs from the erased 0x3FFF that the buffer holds after the device is confirmed.
    for (int a : addresses) session.buffer.deviceProgram[static_cast<std::size_t>(a)] = 0x0123;
  }
  // Pads to the 31 columns of a listing line. Characters are counted, not bytes, since the square
  // takes three bytes in UTF-8: a marked line has 24 characters and gets 7 spaces. The text must
  // not exceed 31 characters, or the subtraction wraps around.
  static std::string Padded(std::string s) { return s + std::string(31 - forms::Utf32(s).size(), ' '); }
};

TEST_F(CompareTest, AllLinesOfProgramMemoryWithTheDifferenceMarked) {
  session.buffer.program[3] = 0x1234;
  // Drive takes the steps in order; the effect of a key pressed in one step is checked in the
  // next.
  Drive({Keys(hb, {{key::F11, 0}}),
         [&] {
           ASSERT_EQ(Cm()->Name(), "CM");
           EXPECT_EQ(Line(0, 12, 55), "╔═══════Buffer Memory vs Device Memory Compare════════╗");
           EXPECT_EQ(Line(2, 13, 53), " │   Program Memory              │■ │              │ ");
           EXPECT_EQ(Line(3, 13, 53), " │ ADDRESS  BUFFER  DEVICE       │░ │   DEMO MODE  │ ");
           EXPECT_EQ(Line(8, 13, 53), " │ 0004:    3FFF    3FFF         │░  [ ] ERRORS ONLY ");
           EXPECT_EQ(Listed(0), Padded(" 0000:    3FFF    3FFF"));
           EXPECT_EQ(Listed(3), Padded(" 0003:    1234    3FFF ■"));
           EXPECT_EQ(Listed(15), Padded(" 000F:    3FFF    3FFF"));
           // The caption carries an & before the square, which the screen does not show: it marks
           // the access key and so gives the square its colour.
           EXPECT_EQ(Find("Label4").Caption(), std::string(" 0003:    1234    3FFF ") + "&\u25A0");
           // The square takes the access-key colour; the line is cyan on black.
           EXPECT_EQ(Colour(7, 38), "40");
           // Address 0003 is on row 7 and its line starts at column 15, so the square, its 24th
           // character, is at column 38 and the first digit at 16.
           EXPECT_EQ(Colour(7, 16), "30");
           EXPECT_EQ(Colour(1, 13), "71") << "the form is 7 on 1";
           // 1024 words less the 16 lines shown: at 1008 (0x3F0) the page ends exactly with 0x3FF.
           EXPECT_EQ(Scroll().Max(), 1008) << "1024 words";
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll());
           hb.PressKey(key::End);
         },
         [&] {
           EXPECT_EQ(Scroll().Value(), 1008);
           EXPECT_EQ(Listed(0), Padded(" 03F0:    3FFF    3FFF"));
           EXPECT_EQ(Listed(15), Padded(" 03FF:    3FFF    3FFF"));
           hb.PressKey(key::Escape);
         },
         [&] { EXPECT_EQ(Cm(), &mf.form) << "CANCEL (Esc) closes it"; }});
  EXPECT_EQ(session.buffer.program[3], 0x1234) << "the buffer is never changed";
}

TEST_F(CompareTest, ErrorsOnlyListsTheDifferencesInOrder) {
  // Twenty differences: a page of sixteen, the last four by scrolling.
  Differ({0x001, 0x002, 0x010, 0x011, 0x012, 0x020, 0x030, 0x040, 0x050, 0x060,
          0x070, 0x080, 0x090, 0x0A0, 0x0B0, 0x0C0, 0x100, 0x200, 0x300, 0x3FF});
  Drive({Keys(hb, {{key::F11, 0}}),
         [&] {
           hb.PressKey(key::Down);  // scrolled away first: toggling starts at the top again
           hb.PressKey('E', kAlt);
         },
         [&] {
           EXPECT_EQ(static_cast<forms::CheckBox&>(Find("Check1")).Value(), 1);
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll()) << "the toggle gives the scroll bar the focus";
           EXPECT_EQ(Scroll().Value(), 0);
           EXPECT_EQ(Scroll().Max(), 4);
           EXPECT_EQ(Listed(0), Padded(" 0001:    3FFF    0123 ■"));
           EXPECT_EQ(Listed(2), Padded(" 0010:    3FFF    0123 ■"));
           EXPECT_EQ(Listed(15), Padded(" 00C0:    3FFF    0123 ■"));
           hb.PressKey(key::PageDown);
         },
         [&] {
           EXPECT_EQ(Scroll().Value(), 4);
           EXPECT_EQ(Listed(11), Padded(" 00C0:    3FFF    0123 ■"));
           EXPECT_EQ(Listed(15), Padded(" 03FF:    3FFF    0123 ■"));
           hb.PressKey('E', kAlt);  // back to all lines
         },
         [&] {
           EXPECT_EQ(Scroll().Value(), 0);
           EXPECT_EQ(Scroll().Max(), 1008);
           // Both listings mark address 1, while address 3, equal on both sides, is back without a
           // square.
           EXPECT_EQ(Listed(1), Padded(" 0001:    3FFF    0123 ■"));
           EXPECT_EQ(Listed(3), Padded(" 0003:    3FFF    3FFF"));
           hb.PressKey(key::Escape);
         }});
}

TEST_F(CompareTest, FifteenDifferencesLeaveTheSixteenthLineEmpty) {
  Differ({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  Drive({Keys(hb, {{key::F11, 0}, {'E', kAlt}}), [&] {
           // Fewer differences than lines leave nothing to scroll, so the maximum stays at 0
           // instead of going negative.
           EXPECT_EQ(Scroll().Max(), 0);
           EXPECT_EQ(Listed(14), Padded(" 000F:    3FFF    0123 ■"));
           EXPECT_EQ(Listed(15), Padded(""));
           // Blank cells could also come from spaces; the caption itself must be empty.
           EXPECT_EQ(Find("Label16").Caption(), "");
           hb.PressKey(key::Escape);
         }});
}

TEST_F(CompareTest, TheDataEepromPageComparesTheDataEeprom) {
  // The page shown on the main form when F11 is pressed decides which memory is compared.
  mf.ShowEepromPage();
  session.buffer.eeprom[0x11] = 0x5A;
  Drive({Keys(hb, {{key::F11, 0}}),
         [&] {
           EXPECT_EQ(Line(2, 13, 53), " │ Data EEPROM Memory            │■ │              │ ");
           EXPECT_EQ(Line(3, 13, 53), " │ ADDRESS  BUFFER  DEVICE       │░ │   DEMO MODE  │ ");
           EXPECT_EQ(Scroll().Max(), 48) << "64 bytes";
           EXPECT_EQ(Listed(0), Padded(" 0000:     FF      FF"));
           hb.PressKey(key::PageDown);
         },
         [&] {
           EXPECT_EQ(Scroll().Value(), 15);
           EXPECT_EQ(Listed(2), Padded(" 0011:     5A      FF ■"));
           hb.PressKey('E', kAlt);
         },
         [&] {
           EXPECT_EQ(Scroll().Max(), 0);
           EXPECT_EQ(Listed(0), Padded(" 0011:     5A      FF ■"));
           EXPECT_EQ(Listed(1), Padded(""));
           hb.PressKey(key::Escape);
         }});
}

TEST_F(CompareTest, PageKeysOnTheButtonsAndClicksOnThePanelsGoToTheScrollBar) {
  Drive({Keys(hb, {{key::F11, 0}}),
         [&] {
           // Focus first leaves the scroll bar, so that finding it there again proves the key or
           // click brought it back.
           Find("cmdRead").SetFocus();
           hb.PressKey(key::PageDown);
         },
         [&] {
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll());
           EXPECT_EQ(Scroll().Value(), 0) << "the key only moves the focus";
           hb.PressKey(key::PageDown);
         },
         [&] {
           EXPECT_EQ(Scroll().Value(), 15);
           Find("cmdCancel").SetFocus();
           hb.PressKey(key::Home);
         },
         [&] {
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll());
           Find("cmdCancel").SetFocus();
           ClickOn(Find("Picture2"), 2, 1);
         },
         [&] {
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll());
           Find("Check1").SetFocus();
           ClickOn(Find("Picture1"), 0, 5);
         },
         [&] {
           EXPECT_EQ(Cm()->ActiveControl(), &Scroll());
           hb.PressKey(key::Escape);
         }});
}

}  // namespace
}  // namespace vornix::ui::testing
