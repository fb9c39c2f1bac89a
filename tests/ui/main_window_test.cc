// The main window's layout, menu tree, colour scheme and key hints.
#include <cstdint>
#include <set>
#include <string>

#include "forms/cp437.h"
#include "ui/memory_pages.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

// Works on its own copy and strips blanks from the right end alone. Leading blanks stay, so a row
// drawn one column off still differs from the picture. An empty or all-blank row comes back empty.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Compares the whole start-up screen with a picture, row by row. Column positions used by the
// other tests can be read off this picture: a page line of 54 characters fills columns 2 to 55,
// the frame takes columns 1 and 56, and the scroll bar stands in column 57.
TEST_F(UiTest, MainWindowLayoutAfterStartUp) {
  Draw();
  const std::vector<std::string> expected = {
      // clang-format off
      "  ≡  File  Edit  Program  Device  Options  View",
      "                                                  DEVICE:  ┌──────────────────┐",
      "  " "        " "   N: 0   ID: 7F7F7F7F  Checksum: 37BF   16C64   │ OSCILLATOR TYPE  │",
      " ┌──────────────────────────────────────────────────────┐▲ │ (•) RC           │",
      " │0000: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│■ │ ( ) LP           │",
      " │0008: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ ( ) XT           │",
      " │0010: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ ( ) HS   ( ) INT │",
      " │0018: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ └──────────────────┘",
      " │0020: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ ┌──────────────────┐",
      " │0028: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │   TIMERS / BOD   │",
      " │0030: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │      [X] WDT     │",
      " │0038: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │      [X] PUT     │",
      " │0040: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │      [ ] BOD     │",
      " │0048: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ └──────────────────┘",
      " │0050: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ ┌──────────────────┐",
      " │0058: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │CODE/DATA PROTECT │",
      " │0060: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ (•) OFF  [ ] CPP │",
      " │0068: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ ( ) 1/2  [ ] CPU │",
      " │0070: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ ( ) 3/4  [ ] CPC │",
      " │0078: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF ........│░ │ ( ) ALL  [ ] DP  │",
      " └──────────────────────────────────────────────────────┘▼ └──────────────────┘",
      "    Alt-X       F1         F4          F5         F6          F7         F8",
      " ┌────────┐ ┌────────┐ ┌────────┐ ┌─────────┐ ┌────────┐ ┌─────────┐ ┌────────┐",
      " │  EXIT  │ │ DEVICE │ │  EDIT  │ │ PROGRAM │ │ VERIFY │ │  BLANK  │ │  READ  │",
      " └────────┘ └────────┘ └────────┘ └─────────┘ └────────┘ └─────────┘ └────────┘",
      // clang-format on
  };
  // The picture must keep exactly 25 entries, rows 0 to 24, because the index into it is not
  // range-checked. The dump in the failure message shows the whole screen, since one shifted
  // control usually upsets several rows.
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(TrimRight(Line(row)), expected[static_cast<std::size_t>(row)]) << "row " << row << "\n" << Dump();
}

// Samples one cell for each part of the window, by zero-based row and column. The rows and columns
// belong to the layout tested above, so moving a control means changing both tests.
TEST_F(UiTest, MainWindowColours) {
  Draw();
  struct Case {
    const char* what;
    int row, col;
    // One hex digit for each colour. The scroll bar's "13" is 1 on 3, the two scroll bar roles
    // checked in the next test, and the "4" in the access letter's "47" is the accessKey role.
    const char* colour;  // foreground and background
  } cases[] = {
      {"form", 2, 0, "76"},
      {"DEVICE:", 1, 50, "71"},
      {"label49", 2, 2, "75"},
      {"N:", 2, 13, "71"},
      {"iteration count", 2, 16, "7F"},
      {"ID:", 2, 20, "71"},
      {"lblID", 2, 24, "7F"},
      {"Checksum:", 2, 34, "71"},
      {"lblChecksum", 2, 44, "7F"},
      {"lblDevice", 2, 51, "7F"},
      {"memory frame", 3, 1, "3E"},
      {"page line", 4, 2, "31"},
      {"key hint", 21, 4, "74"},
      {"oscillator panel", 1, 59, "70"},
      {"OSCILLATOR TYPE", 2, 61, "71"},
      {"code protect panel", 14, 59, "72"},
      {"CODE/DATA PROTECT", 15, 60, "71"},
      {"disabled INT", 6, 73, "80"},
      {"scroll bar", 5, 57, "13"},
      {"button text", 23, 5, "07"},
      {"access letter of File", 0, 5, "47"},
  };
  for (const Case& c : cases) EXPECT_EQ(Colour(c.row, c.col), c.colour) << c.what;
}

// Fills nine roles with 9 and then runs start-up. None of the values expected below is 9, so a
// role that the load leaves alone fails its check.
TEST_F(UiTest, LoadSetsTheColourRoles) {
  // The facility's defaults are the same colours: start another run from
  // other roles, so that only the load can have set them.
  forms::HeadlessBackend backend;
  VornixApp other(backend);
  // This has to be a reference: the loop below writes the nines through it into the application's
  // own roles. Writing to a copy would leave the defaults in place and the test would prove
  // nothing.
  forms::ColourRoles& before = other.app.Colours();
  for (int* role : {&before.titleBarText, &before.titleBarBackground, &before.activeTitleBarText,
                    &before.scrollBarForeground, &before.scrollBarBackground, &before.selectedMenuItemText,
                    &before.selectedMenuItemBackground, &before.accessKey, &before.commandButtonText})
    *role = 9;
  // Start-up must come after the nines are written, as it is the step that has to replace them.
  other.StartUp();
  const forms::ColourRoles& r = other.app.Colours();
  EXPECT_EQ(r.titleBarText, 15);
  EXPECT_EQ(r.titleBarBackground, 5);
  EXPECT_EQ(r.activeTitleBarText, 1);
  EXPECT_EQ(r.scrollBarForeground, 1);
  EXPECT_EQ(r.scrollBarBackground, 3);
  EXPECT_EQ(r.selectedMenuItemText, 0);
  EXPECT_EQ(r.selectedMenuItemBackground, 2);
  EXPECT_EQ(r.accessKey, 4);
  EXPECT_EQ(r.commandButtonText, 0);
}

// Walks the real menus beside a table of expected items, in order. Names, captions and shortcuts
// are compared exactly, including the blanks inside and at the end of a caption.
TEST_F(UiTest, MenuTreeCaptionsAndShortcuts) {
  struct Item {
    const char* name;
    const char* caption;
    int key;
    int shift;
  };
  // A key of 0 means that the item has no shortcut of its own. For Alt-X, Alt-F5, Alt-F6 and
  // Alt-F8 the key name is simply typed into the caption, so the padding blanks there are part of
  // the expected text. A caption of "-" marks a separator, which counts as an item like the
  // others.
  const std::vector<std::pair<const char*, std::vector<Item>>> tree = {
      {"mnuabout", {{"mnuaboutvornix", "&About...", 0, 0}}},
      {"mnuFile",
       {{"mnuNew", "&New", 'N', kCtrl},
        // clang-format off
        {"mnuopenfile", "&Open... ", key::F3, 0},
        {"mnusavefile", "&Save", key::F2, 0},
        {"mnusaveas", "Save &As...", key::F12, 0},
        {"mnusep1", "-", 0, 0},
        {"mnushell", "&DOS shell", 'D', kCtrl},
        {"mnuexit", "E&xit         Alt-X", 0, 0},
        {"separ67", "-", 0, 0},
        {"mnuTopFiles", "&1:", 0, 0}, {"mnuTopFiles", "&2:", 0, 0}, {"mnuTopFiles", "&3:", 0, 0},
        {"mnuTopFiles", "&4:", 0, 0}, {"mnuTopFiles", "&5:", 0, 0}, {"mnuTopFiles", "&6:", 0, 0},
        {"mnuTopFiles", "&7:", 0, 0}, {"mnuTopFiles", "&8:", 0, 0}, {"mnuTopFiles", "&9:", 0, 0},
        // clang-format on
        {"mnuTopFiles", "&0:", 0, 0}}},
      {"mnuEdit",
       {{"mnueditbuffer", "&Edit Buffer...", key::F4, 0},
        {"mnufillbuffer", "&Fill Buffer...", key::F9, 0},
        {"mnuclearbuffer", "Clear &Buffer", 'B', kCtrl},
        {"mnuclearfuses", "C&lear Configuration Bits", 'L', kCtrl},
        {"mnusep2", "-", 0, 0},
        {"mnuEEoptions", "Data EEPROM &Memory...", 'M', kCtrl},
        {"mnus4", "-", 0, 0},
        {"mnueditID", "Edit &ID...", 'I', kCtrl},
        {"mnuclearID", "Clea&r ID", 'R', kCtrl}}},
      {"mnuprogram",
       {{"mnuprog", "&Program                   ", key::F5, 0},
        {"mnuprogramfuses", "Program Con&figuration Bits    Alt-F5", 0, 0},
        {"mnuProgIDOnly", "Program ID &Only", 'O', kCtrl},
        {"mnusep7", "-", 0, 0},
        {"mnuBulkErase", "B&ulk Erase (PIC16C8X)...", key::F10, 0},
        {"mnusep4", "-", 0, 0},
        {"mnuverify", "&Verify", key::F6, 0},
        {"mnuverifyfuses", "Ver&ify Configuration Bits     Alt-F6", 0, 0},
        {"mnuVerID", "Verify ID Onl&y", 'Y', kCtrl},
        {"septver", "-", 0, 0},
        {"mnublankcheck", "&Blank Check", key::F7, 0},
        {"sept23", "-", 0, 0},
        {"mnuread", "&Read", key::F8, 0},
        {"mnuReadConfig", "Read &Configuration Bits       Alt-F8", 0, 0},
        {"mnuReadID", "R&ead ID Only", 'E', kCtrl}}},
      {"mnuDevice", {{"mnumicrocontrollers", "&Microcontrollers...", key::F1, 0}}},
      {"mnuoptions",
       {{"mnuautopgm", "&Auto-Program/Verify Data EEPROM", 'A', kCtrl},
        {"mnuSmart_Vornix", "Smart-Vornix Al&gorithm", 'G', kCtrl},
        {"mnuTrackChecksum", "ID &Tracks Checksum", 'T', kCtrl},
        {"mnuTopFileOptions", "Show Path for Top 10 &Files", 'F', kCtrl}}},
      {"mnumiscinfo",
       {{"mnucompare", "Device &vs Buffer...", key::F11, 0},
        {"mnureservedarea", "&Configuration Memory...", 'C', kCtrl},
        {"mnulptinfo", "&Parallel Port Info...", 'P', kCtrl},
        {"mnuSerialNumbers", "&Software/Firmware Serial #...", 'S', kCtrl},
        {"mnuinfoAbout", "&About...", 0, 0}}},
  };
  const auto& menus = mf.form.Menus();
  // Stops the test when the counts differ, because the loop indexes menus, tree and titles with
  // the same m. A new menu needs an entry in both tables, at the same position.
  ASSERT_EQ(menus.size(), tree.size());
  const char* titles[] = {"&\u2261", "&File", "&Edit", "&Program", "&Device", "&Options", "&View"};
  for (std::size_t m = 0; m < tree.size(); ++m) {
    EXPECT_EQ(menus[m]->Name(), tree[m].first);
    EXPECT_EQ(menus[m]->Caption(), titles[m]);
    const auto& items = menus[m]->Items();
    // Guards the item index below in the same way, and names the menu whose count is wrong.
    ASSERT_EQ(items.size(), tree[m].second.size()) << tree[m].first;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& want = tree[m].second[i];
      EXPECT_EQ(items[i]->Name(), want.name);
      EXPECT_EQ(items[i]->Caption(), want.caption) << want.name;
      EXPECT_EQ(items[i]->ShortcutKey(), want.key) << want.name;
      EXPECT_EQ(items[i]->ShortcutShift(), want.shift) << want.name;
      // With default settings no option starts out checked, so this holds for the Options menu
      // too.
      EXPECT_FALSE(items[i]->Checked()) << want.name;
    }
  }
  // Hidden until there are recent files.
  EXPECT_FALSE(mf.separ67->Visible());
  for (auto* item : mf.mnuTopFiles) EXPECT_FALSE(item->Visible());
  // The array counts from 0 while the captions run from 1 to 9 and then 0, so the last element,
  // index 9, is the one captioned "&0:".
  EXPECT_EQ(mf.mnuTopFiles[9]->Index(), 9);
}

// Opens the Edit menu by its access letter and reads the drop-down from the screen. The top frame
// is on row 1, so item i is on row i + 2: the first separator, item 4, is on row 6, and the data
// EEPROM item, number 5, on row 7. The shortcut text at the right is drawn from the key and shift,
// as the captions do not contain it.
TEST_F(UiTest, AltLetterOpensTheMenuDrawnWithShortcuts) {
  Drive({Keys(hb, {{'E', kAlt}}), [&] {
           EXPECT_EQ(Line(1, 10, 36), "┌──────────────────────────────────┐");
           EXPECT_EQ(Line(2, 10, 36), "│ Edit Buffer...                F4 │");
           EXPECT_EQ(Line(4, 10, 36), "│ Clear Buffer              Ctrl+B │");
           EXPECT_EQ(Line(6, 10, 36), "├──────────────────────────────────┤");
           // 16C64 has no data EEPROM: the item is greyed.
           EXPECT_EQ(Colour(7, 12), "87");
           // Closes the menu again so that the window is left without an open drop-down.
           hb.PressKey(key::Escape);
         }});
}

// Outside a UTF-8 locale the terminal needs a stand-in for each glyph
// outside ASCII: every one the window and its File menu draw has one (how
// the terminal backend draws them is the forms facility's, tested there).
TEST_F(UiTest, EveryGlyphTheWindowDrawsHasAStandInOutsideUtf8) {
  // Both looks add to the same set, so a glyph drawn many times is tested once, while cells counts
  // every occurrence.
  std::set<char32_t> glyphs;
  int cells = 0;
  const auto look = [&] {
    for (int r = 0; r < forms::kScreenRows; ++r)
      for (int c = 0; c < forms::kScreenCols; ++c)
        if (const char32_t ch = hb.Grid().at(r, c).ch; ch >= 0x80) {
          glyphs.insert(ch);
          ++cells;
        }
  };
  // Looks twice: first at the bare window, then with the File menu open over it. The second step
  // makes sure that "DOS shell" is on the screen first, otherwise it would just scan the same
  // window again.
  Drive({[&] {
           look();
           hb.PressKey('F', kAlt);
         },
         [&] {
           ASSERT_GE(forms::FindText(hb.Grid(), "DOS shell").first, 0) << Dump();
           look();
           hb.PressKey(key::Escape);
         }});
  // The loop over the glyphs would pass on an empty set. This count and the three sample glyphs,
  // from the menu bar, the frames and the scroll bar, prove that there was something to test.
  EXPECT_GT(cells, 200) << "the frames were not there to look at";
  EXPECT_TRUE(glyphs.count(U'≡') && glyphs.count(U'─') && glyphs.count(U'■')) << Dump();
  for (const char32_t ch : glyphs) {
    const forms::GlyphFallback fb = forms::FallbackFor(ch);
    EXPECT_TRUE(fb.acs != 0 || fb.ascii != '?') << "U+" << std::hex << static_cast<std::uint32_t>(ch);
  }
}

// Follows three options from the shortcut to the menu item, the session or program state, and the
// tone. A second Ctrl+G then shows that the same key also switches an option off.
TEST_F(UiTest, OptionTogglesInvertTheCheckMarkWithATone) {
  mf.ConfirmDevice(12);  // 16C84: the data EEPROM option is enabled
  Drive({Keys(hb, {{'A', kCtrl}, {'G', kCtrl}, {'F', kCtrl}}),
         [&] {
           EXPECT_TRUE(mf.mnuautopgm->Checked());
           EXPECT_TRUE(session.autoProgramEeprom);
           EXPECT_TRUE(session.smartAlgorithm);
           EXPECT_TRUE(state.topFileOptions);
           // Three shortcuts have been pressed so far, one tone for each. The count is taken
           // before the next Ctrl+G, which would change it.
           ASSERT_EQ(hb.Tones().size(), 3u);
           EXPECT_EQ(hb.Tones()[0].first, 2000);
           EXPECT_DOUBLE_EQ(hb.Tones()[0].second, 0.5);
           hb.PressKey('G', kCtrl);
         },
         [&] {
           EXPECT_FALSE(mf.mnuSmart_Vornix->Checked());
           EXPECT_FALSE(session.smartAlgorithm);
           // The check mark shows in the drop-down.
           hb.PressKey('O', kAlt);
         },
         [&] {
           auto [row, col] = forms::FindText(hb.Grid(), "Auto-Program");
           // FindText reports a missing text with a negative row, so this check must come before
           // the position is used.
           ASSERT_GE(row, 0) << Dump();
           // The mark is expected in the cell just left of the caption's first letter.
           EXPECT_EQ(Line(row, col - 1, 1), "√");
           hb.PressKey(key::Escape);
         }});
}

// With tracking on, the four hex digits of the checksum become the four ID bytes: 37BF gives 03,
// 07, 0B and 0F. The second Ctrl+T clears the option but must not bring back the earlier ID
// 7F7F7F7F.
TEST_F(UiTest, TrackingChecksumRewritesTheIdAtOnceAndUncheckingKeepsIt) {
  Drive({Keys(hb, {{'T', kCtrl}}),
         [&] {
           // 16C64 erased, protection OFF: 37BF.
           EXPECT_EQ(mf.lblID->Caption(), "03070B0F");
           hb.PressKey('T', kCtrl);
         },
         [&] { EXPECT_EQ(mf.lblID->Caption(), "03070B0F"); }});
  EXPECT_FALSE(session.trackChecksum);
}

// There is no Draw between the calls and the checks, so the method itself must bring the change to
// the screen. The rising count of presents proves it. On row 21, F5 is at column 39, F6 (VERIFY)
// at 50 and F8 (READ) at 73; the F5 hint must keep its colour while F6 is lit.
TEST_F(UiTest, HighlightKeyHintRepaintsAtOnce) {
  const int before = hb.Presents();
  mf.HighlightKeyHint(KeyHint::Verify, true);
  EXPECT_GT(hb.Presents(), before);
  EXPECT_EQ(Colour(21, 50), "7E");
  EXPECT_EQ(Colour(21, 39), "74");
  mf.HighlightKeyHint(KeyHint::Verify, false);
  EXPECT_EQ(Colour(21, 50), "74");
  mf.HighlightKeyHint(KeyHint::Read, true);
  EXPECT_EQ(Colour(21, 73), "7E");
}

// A single ampersand in a caption marks an access letter, so a file name has to go through
// DoubleAmpersands before it is set. The caption then holds 8 characters but takes 7 cells, which
// is why the last of the 8 cells read here is blank.
TEST_F(UiTest, FileNameLabelShowsAmpersandsLiterally) {
  mf.label49->SetCaption(DoubleAmpersands("A&B.HEX"));
  Draw();
  EXPECT_EQ(mf.label49->Caption(), "A&&B.HEX");
  EXPECT_EQ(Line(2, 2, 8), "A&B.HEX ");
}

// The EEPROM page and the editor exist from the start and are merely hidden. Their controls can
// therefore be checked for start values, default and cancel buttons, and parents without opening
// either panel.
TEST_F(UiTest, HiddenPanelsHoldTheirControls) {
  EXPECT_FALSE(mf.picEEdata->Visible());
  EXPECT_FALSE(mf.picEditMem->Visible());
  EXPECT_FALSE(mf.EepromPageShown());
  EXPECT_FALSE(mf.EditorOpen());
  EXPECT_EQ(mf.txtAddress->Text(), "0000");
  EXPECT_EQ(mf.txtData->Text(), "3FFF");
  EXPECT_TRUE(mf.cmdEditOK->IsDefault());
  EXPECT_TRUE(mf.cmdEditExit->IsCancel());
  EXPECT_FALSE(mf.VScroll2->Enabled());
  EXPECT_EQ(mf.Label36->Caption(), "PIC16C8X");
  // A control may sit directly on picEEdata or one level down in Picture5. Picture5 is in the list
  // itself, which ties that inner level to picEEdata as well.
  for (const char* name : {"Command3", "Command2", "cmdEraseData", "Command1", "lblone", "lbleight", "Label8",
                           "Label14", "Label33", "Picture5"})
    EXPECT_EQ(mf.form.Find(name)->Parent() == mf.picEEdata || mf.form.Find(name)->Parent() == mf.Picture5, true)
        << name;
}

}  // namespace
}  // namespace vornix::ui::testing
