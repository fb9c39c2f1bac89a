#include <string>
#include <vector>

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

using Log = std::vector<std::string>;

// A main window in the shape of the program's: no border, a menu bar on the
// top row, a scroll bar that forwards Alt keys, a button that does not.
class MenuTest : public FormsTest {
 protected:
  Form mf{app, "MF", 0, 0, 25, 80};
  Log log;
  MenuItem* file = nullptr;
  MenuItem* opts = nullptr;
  MenuItem* open = nullptr;
  MenuItem* track = nullptr;
  MenuItem* disabledItem = nullptr;
  VScrollBar* scroll = nullptr;
  CommandButton* button = nullptr;
  TextBox* text = nullptr;

  void SetUp() override {
    mf.SetBorder(BorderStyle::None);
    mf.SetColours(7, 1);
    file = &mf.AddMenu("mnuFile", "&File");
    open = &file->Add("mnuopenfile", "&Open... ", key::F3);
    file->Add("mnuNew", "&New", 'N', kCtrl).onClick = [this] { log.push_back("new"); };
    file->AddSeparator("mnusep1");
    file->Add("mnuexit", "E&xit         Alt-X").onClick = [this] { log.push_back("exit"); };
    disabledItem = &file->Add("mnuDisabled", "&Disabled", key::F9);
    disabledItem->SetEnabled(false);
    disabledItem->onClick = [this] { log.push_back("disabled"); };
    opts = &mf.AddMenu("mnuoptions", "&Options");
    track = &opts->Add("mnuTrackChecksum", "ID &Tracks Checksum", 'T', kCtrl);
    open->onClick = [this] { log.push_back("open"); };
    track->onClick = [this] {
      track->SetChecked(!track->Checked());
      log.push_back(track->Checked() ? "track on" : "track off");
    };
    scroll = &mf.Add<VScrollBar>("VScroll1", 1, 57, 18, 1);
    scroll->onKeyDown = [this](int& k, int shift) {
      if ((shift & kAlt) && k == 'X') {
        log.push_back("forwarded Alt+X");
        k = 0;
      }
    };
    button = &mf.Add<CommandButton>("cmdExit", 20, 1, 3, 10);
    button->SetCaption("EXIT");
    button->onClick = [this] { log.push_back("button"); };
    text = &mf.Add<TextBox>("txtAddress", 20, 20, 3, 7);
  }
  void Run() {
    AtIdle([this] { mf.Unload(); });
    mf.ShowModal();
  }
};

TEST_F(MenuTest, ShortcutsWorkFromAnyControlAndDisabledItemsDoNot) {
  scroll->SetFocus();
  hb.PressKey(key::F3);
  hb.PressKey(key::Tab);  // to the button
  hb.PressKey('N', kCtrl);
  hb.PressKey(key::Tab);  // to the text box
  hb.PressKey(key::F3);
  hb.PressKey(key::F9);
  Run();
  EXPECT_EQ(log, (Log{"open", "new", "open"}));
  EXPECT_EQ(text->Text(), "");  // Ctrl+N typed nothing
}

TEST_F(MenuTest, KeyDownOnTheFocusedControlComesBeforeMenusAndAccessLetters) {
  // Alt+X: the scroll bar forwards it; on the button nothing takes it.
  button->SetCaption("E&XIT");  // would act on Alt+X if the key reached access letters
  scroll->SetFocus();
  hb.PressKey('X', kAlt);
  hb.PressKey(key::Tab);
  AtIdle([this] {
    EXPECT_EQ(log, (Log{"forwarded Alt+X"}));
    // The button's own access letter acts when it is not swallowed.
    hb.PressKey('X', kAlt);
  });
  // A key-down handler can swallow a menu shortcut too.
  AtIdle([this] {
    EXPECT_EQ(log, (Log{"forwarded Alt+X", "button"}));
    text->onKeyDown = [](int& k, int) {
      if (k == key::F3) k = 0;
    };
    text->SetFocus();
    hb.PressKey(key::F3);
  });
  Run();
  EXPECT_EQ(log, (Log{"forwarded Alt+X", "button"}));
}

TEST_F(MenuTest, AltLetterOpensTheMenuWithCheckMarksShortcutsAndSeparators) {
  track->SetChecked(true);
  text->SetFocus();
  hb.PressKey('O', kAlt);
  AtIdle([this] {
    EXPECT_EQ(Line(0, 0, 18), "  File  Options   ") << Dump();
    EXPECT_EQ(Line(1, 7, 30), "┌────────────────────────────┐");
    EXPECT_EQ(Line(2, 7, 30), "│√ID Tracks Checksum  Ctrl+T │");
    EXPECT_EQ(Line(3, 7, 30), "└────────────────────────────┘");
    EXPECT_EQ(ColourAt(hb.Grid(), 0, 9), "02");  // open title: selected item colours
    EXPECT_EQ(ColourAt(hb.Grid(), 2, 9), "02");  // highlighted item
    EXPECT_EQ(ColourAt(hb.Grid(), 0, 2), "47");  // access letter of a closed title
    EXPECT_FALSE(hb.Cursor().visible);
    hb.PressKey(key::Enter);
  });
  AtIdle([this] {
    EXPECT_EQ(log, (Log{"track off"}));
    EXPECT_EQ(Line(1, 7, 5), "     ");  // closed again
    hb.PressKey('F', kAlt);
  });
  AtIdle([this] {
    // A key text inside a caption ends where the shortcuts end.
    EXPECT_EQ(Line(2, 1, 22), "│ Open...         F3 │") << Dump();
    EXPECT_EQ(Line(3, 1, 22), "│ New         Ctrl+N │");
    EXPECT_EQ(Line(4, 1, 22), "├────────────────────┤");
    EXPECT_EQ(Line(5, 1, 22), "│ Exit         Alt-X │");
    EXPECT_EQ(ColourAt(hb.Grid(), 6, 3), "87");  // disabled item
    hb.PressKey(key::Down);
    hb.PressKey(key::Down);   // skips the separator
    hb.PressKey(key::Down);   // skips the disabled item, wraps to Open
    hb.PressKey(key::Right);  // the Options menu
    hb.PressKey(key::Left);   // back to File
    hb.TypeText("x");         // the item's access letter chooses it
  });
  Run();
  EXPECT_EQ(log, (Log{"track off", "exit"}));
}

TEST_F(MenuTest, EscClosesTheMenuAndTheMouseOpensAndChooses) {
  hb.PressKey(key::F10);
  hb.PressKey(key::Escape);
  hb.Click(0, 2);  // "File"
  AtIdle([this] {
    EXPECT_NE(FindText(hb.Grid(), "Open...").first, -1);
    auto [row, col] = FindText(hb.Grid(), "New");
    hb.Click(row, col);
  });
  AtIdle([this] {
    EXPECT_EQ(log, (Log{"new"}));
    hb.Click(0, 9);    // Options
    hb.Click(12, 30);  // outside: closes without a choice
  });
  Run();
  EXPECT_EQ(log, (Log{"new"}));
}

// A hidden title gives its place to the titles after it: the bar, the
// clicks and the drop-downs all take the same columns.
TEST_F(MenuTest, AHiddenTitleGivesItsPlaceToTheTitlesAfterIt) {
  auto& help = mf.AddMenu("mnuHelp", "&Help");
  help.Add("mnuAbout", "&About").onClick = [this] { log.push_back("about"); };
  file->SetVisible(false);
  hb.Click(0, 2);  // where File was: now Options
  AtIdle([&] {
    EXPECT_EQ(Line(0, 0, 17), "  Options  Help  ") << Dump();
    EXPECT_EQ(Line(1, 1, 2), "┌─") << "Options' menu under its title\n" << Dump();
    EXPECT_NE(FindText(hb.Grid(), "ID Tracks Checksum").first, -1);
    hb.Click(0, 12);  // Help, while Options is open
  });
  AtIdle([&] {
    EXPECT_EQ(Line(1, 10, 2), "┌─") << Dump();
    EXPECT_EQ(FindText(hb.Grid(), "ID Tracks Checksum").first, -1);
    hb.Click(0, 15);  // the open title again (its trailing blank): closes
  });
  AtIdle([&] {
    EXPECT_EQ(FindText(hb.Grid(), "About").first, -1) << "still open";
    help.SetEnabled(false);
    hb.Click(0, 12);  // a disabled title does not open
  });
  AtIdle([&] {
    EXPECT_EQ(FindText(hb.Grid(), "About").first, -1) << Dump();
    hb.Click(0, 9);   // Options (its trailing blank) opens
    hb.Click(0, 12);  // and a click on the disabled title leaves it open
  });
  AtIdle([&] {
    EXPECT_NE(FindText(hb.Grid(), "ID Tracks Checksum").first, -1) << Dump();
    hb.Click(0, 16);  // the bar beyond the last title closes it
  });
  AtIdle([&] { EXPECT_EQ(FindText(hb.Grid(), "ID Tracks Checksum").first, -1) << Dump(); });
  Run();
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, HiddenItemsAndMenuControlArrays) {
  ControlArray<MenuItem> recent;
  auto& sep = file->AddSeparator("separ67");
  sep.SetVisible(false);
  for (int i = 0; i < 3; ++i) {
    auto& item = file->Add("mnuTopFiles", "&" + std::to_string(i + 1) + ": FILE" + std::to_string(i) + ".HEX");
    item.SetVisible(i < 2);
    recent.Append(item);
  }
  std::vector<int> chosen;
  recent.OnClick([&](int i) { chosen.push_back(i); });
  hb.PressKey('F', kAlt);
  AtIdle([&] {
    EXPECT_EQ(FindText(hb.Grid(), "FILE2.HEX").first, -1);
    EXPECT_NE(FindText(hb.Grid(), "2: FILE1.HEX").first, -1);
    hb.TypeText("2");
  });
  Run();
  EXPECT_EQ(chosen, (std::vector<int>{1}));
}

TEST_F(MenuTest, AShortcutInAnOpenMenuClosesItBeforeTheItemRuns) {
  open->onClick = [this] {
    log.push_back("open");
    app.Refresh();
    EXPECT_EQ(FindText(hb.Grid(), "Open...").first, -1) << "still open";
  };
  hb.PressKey('O', kAlt);
  hb.PressKey('N', kCtrl);  // an item of another menu
  hb.PressKey('F', kAlt);
  hb.PressKey(key::F3);
  Run();
  EXPECT_EQ(log, (Log{"new", "open"}));
}

TEST_F(MenuTest, F10BoundToAnItemRunsItInAnOpenMenuAndOtherwiseClosesTheMenu) {
  auto& bulk = opts->Add("mnuBulkErase", "B&ulk Erase (PIC16C8X)...", key::F10);
  bulk.onClick = [this] { log.push_back("bulk"); };
  hb.PressKey('F', kAlt);
  hb.PressKey(key::F10);  // the menu closes and the item runs
  AtIdle([this, &bulk] {
    EXPECT_EQ(log, (Log{"bulk"}));
    EXPECT_EQ(FindText(hb.Grid(), "Open...").first, -1) << "still open";
    bulk.SetEnabled(false);
    hb.PressKey('F', kAlt);
    hb.PressKey(key::F10);  // no usable item has it: F10 only closes the menu
  });
  AtIdle([this] {
    EXPECT_EQ(FindText(hb.Grid(), "Open...").first, -1) << "still open";
    EXPECT_EQ(log, (Log{"bulk"}));
  });
  Run();
}

TEST_F(MenuTest, AnOpenMenuClosesWhenItsFormUnloads) {
  hb.PressKey('F', kAlt);
  AtIdle([this] { mf.Unload(); });  // e.g. a timer handler unloads the window
  mf.ShowModal();
  EXPECT_FALSE(mf.Shown());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace vornix::forms::testing
