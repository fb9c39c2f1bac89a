// Keys, focus rules, the memory pages and the four view states.
#include <algorithm>

#include <fmt/format.h>

#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

class ViewsTest : public UiTest {
 protected:
  void RecordConfigOnly() {
    commands.actions["programConfigBits"] = [this] { calls.push_back("program"); };
    commands.actions["verifyConfigBits"] = [this] { calls.push_back("verify"); };
    commands.actions["readConfigBits"] = [this] { calls.push_back("read"); };
  }
  std::vector<std::string> calls;
};

TEST_F(ViewsTest, AltKeysWorkFromForwardingControlsOnly) {
  RecordConfigOnly();
  const std::vector<std::function<forms::Control*()>> forwarding = {
      [&] { return mf.VScroll1; }, [&] { return mf.optHS; }, [&] { return mf.chkWDT; },
      [&] { return mf.optCodeProtectAll; }, [&] { return mf.chkPUT; }};
  for (const auto& control : forwarding) {
    calls.clear();
    forms::Control* c = control();
    const bool open = Drive({[&] { c->SetFocus(); }, Keys(hb, {{key::F5, kAlt}, {key::F6, kAlt}, {key::F8, kAlt}}),
                             [&] { EXPECT_EQ(Focused(), c) << c->Name(); }, Keys(hb, {{'X', kAlt}})});
    EXPECT_FALSE(open) << c->Name() << ": Alt+X exits";
    EXPECT_EQ(calls, (std::vector<std::string>{"program", "verify", "read"})) << c->Name();
  }
  // A main command button does not forward them.
  calls.clear();
  const bool open = Drive(
      {[&] { mf.cmdProgram->SetFocus(); }, Keys(hb, {{key::F5, kAlt}, {key::F6, kAlt}, {key::F8, kAlt}, {'X', kAlt}})});
  EXPECT_TRUE(open);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ViewsTest, PageKeysOnAPanelMoveTheFocusWithoutScrolling) {
  Drive({[&] { mf.optHS->SetFocus(); }, Keys(hb, {{key::PageDown, 0}}),
         [&] {
           EXPECT_EQ(Focused(), mf.VScroll1);
           EXPECT_EQ(mf.VScroll1->Value(), 0);
           EXPECT_FALSE(mf.optHS->Value()) << "the key did not reach the option";
           hb.PressKey(key::PageDown);
         },
         [&] {
           EXPECT_EQ(mf.VScroll1->Value(), 15);
           EXPECT_EQ(Line(4, 2, 6), "0078: ");
           hb.PressKey(key::Down);
         },
         [&] { EXPECT_EQ(mf.VScroll1->Value(), 16); }});
}

TEST_F(ViewsTest, TheWheelOverTheProgramPageScrollsIt) {
  const auto [row, col] = At(*mf.programLines[5]);
  Drive({[&, row = row, col = col] { hb.Wheel(row, col + 10, 5); },
         [&, row = row, col = col] {
           EXPECT_EQ(mf.VScroll1->Value(), 3);
           EXPECT_EQ(Line(4, 2, 6), "0018: ");
           hb.Wheel(row, col, 4);
           hb.Wheel(row, col, 4);
         },
         [&] {
           EXPECT_EQ(mf.VScroll1->Value(), 0) << "stops at the top";
           EXPECT_EQ(Line(4, 2, 6), "0000: ");
         }});
}

TEST_F(ViewsTest, ScrollBarMaximumFollowsTheDevice) {
  EXPECT_EQ(mf.VScroll1->Max(), 240);  // 16C64: 2048 words
  mf.ConfirmDevice(12);                // 16C84: 1024 words
  EXPECT_EQ(mf.VScroll1->Max(), 112);
  Drive({Keys(hb, {{key::End, 0}}), [&] {
           EXPECT_EQ(mf.VScroll1->Value(), 112);
           EXPECT_EQ(Line(4, 2, 6), "0380: ");
           EXPECT_EQ(Line(19, 2, 6), "03F8: ");
         }});
  mf.ConfirmDevice(10);  // 16C74
  EXPECT_EQ(mf.VScroll1->Max(), 496);
  EXPECT_EQ(mf.VScroll1->SmallChange(), 1);
  EXPECT_EQ(mf.VScroll1->LargeChange(), 15);
}

TEST_F(ViewsTest, ProgramPageShowsAmpersandsAndCharacters) {
  session.buffer.program[0x10] = 0x3426;
  session.buffer.program[0x11] = 0x3441;
  session.buffer.program[0x12] = 0x3F80;
  mf.DrawProgramPage();
  Draw();
  EXPECT_EQ(mf.programLines[2]->Caption(), "0010: 3426 3441 3F80 3FFF 3FFF 3FFF 3FFF 3FFF &&A......");
  EXPECT_EQ(Line(6, 2, 54), "0010: 3426 3441 3F80 3FFF 3FFF 3FFF 3FFF 3FFF &A......");
}

TEST_F(ViewsTest, ClickingAPageColumnPicksACell) {
  struct Case {
    int col;
    int address;  // -1: nothing picked
  } cases[] = {{5, -1}, {6, 0x10}, {9, 0x10}, {10, -1}, {11, 0x11}, {46, 0x10}, {53, 0x17}, {45, -1}};
  mf.OpenEditorPanel();
  for (const Case& c : cases) {
    session.buffer.editAddress = 0x100;
    mf.txtAddress->SetText("0100");
    session.buffer.program[0x17] = 0x0123;
    Drive({[&] { ClickOn(*mf.programLines[2], 0, c.col); }});
    if (c.address < 0) {
      EXPECT_EQ(mf.txtAddress->Text(), "0100") << "column " << c.col;
    } else {
      EXPECT_EQ(session.buffer.editAddress, c.address) << "column " << c.col;
      EXPECT_EQ(mf.txtAddress->Text(), fmt::format("{:04X}", c.address));
      EXPECT_EQ(mf.txtData->Text(), c.address == 0x17 ? "0123" : "3FFF");
    }
  }
}

TEST_F(ViewsTest, ClickWithThePanelClosedMovesTheCursorInvisibly) {
  Drive({[&] { ClickOn(*mf.programLines[1], 0, 12); }});
  EXPECT_EQ(session.buffer.editAddress, 0x09);
  EXPECT_EQ(mf.txtAddress->Text(), "0000");
  EXPECT_FALSE(mf.EditorOpen());
}

TEST_F(ViewsTest, EditOpensThePanelOverTheConfigurationPanels) {
  session.buffer.program[0] = 0x0026;
  Drive({Keys(hb, {{key::F4, 0}}),
         [&] {
           EXPECT_TRUE(mf.EditorOpen());
           EXPECT_FALSE(mf.Picture1->Visible());
           EXPECT_FALSE(mf.Picture2->Visible());
           EXPECT_FALSE(mf.Picture3->Visible());
           EXPECT_EQ(mf.txtAddress->Text(), "0000");
           EXPECT_EQ(mf.txtData->Text(), "0026");
           EXPECT_EQ(mf.lblEditAscii->Caption(), "&&");
           EXPECT_EQ(Focused(), mf.txtAddress);
           EXPECT_EQ(Line(1, 59, 20), "┌──────────────────┐");
           EXPECT_EQ(Line(2, 60, 18), "    EDIT MEMORY   ");
           // CANCEL closes it again.
           hb.PressKey(key::Escape);
         },
         [&] {
           EXPECT_FALSE(mf.EditorOpen());
           EXPECT_TRUE(mf.Picture3->Visible());
           EXPECT_EQ(Focused(), mf.VScroll1);
         }});
}

class EepromPageTest : public ViewsTest {
 protected:
  EepromPageTest() {
    mf.ConfirmDevice(12);  // 16C84
    state.hexFileName = "/work/A&B.HEX";
    window.shortName = "A&B.HEX";
    mf.label49->SetCaption("A&&B.HEX");
    session.buffer.eeprom[0x11] = 0x41;
  }
};

TEST_F(EepromPageTest, ShowAndLeaveKeepTheProgramFileName) {
  Drive({Keys(hb, {{'M', kCtrl}}),
         [&] {
           EXPECT_TRUE(mf.EepromPageShown());
           EXPECT_TRUE(mf.EditorOpen());
           EXPECT_FALSE(mf.VScroll1->Visible());
           EXPECT_FALSE(mf.cmdDevice->Enabled());
           EXPECT_FALSE(mf.cmdEditExit->Enabled());
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_EQ(mf.Label36->Caption(), "16C84");
           EXPECT_EQ(mf.txtData->Text(), "00FF");
           EXPECT_EQ(Focused(), mf.txtAddress);
           EXPECT_EQ(mf.eepromLines[2]->Caption(), "0010: FF 41 FF FF FF FF FF FF .A......");
           // F1 and the device name do nothing here; choosing the page again keeps the saved name.
           hb.PressKey(key::F1);
           ClickOn(*mf.Label12, 0, 1);
           hb.PressKey('M', kCtrl);
         },
         [&] {
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
           EXPECT_EQ(mf.window.savedHexFileName, "/work/A&B.HEX");
           ClickOn(*mf.Command1, 1, 3);  // EXIT BACK
         },
         [&] {
           EXPECT_FALSE(mf.EepromPageShown());
           EXPECT_FALSE(mf.EditorOpen());
           EXPECT_TRUE(mf.Picture1->Visible());
           EXPECT_TRUE(mf.cmdDevice->Enabled());
           EXPECT_EQ(mf.label49->Caption(), "A&&B.HEX");
           EXPECT_EQ(state.hexFileName, "/work/A&B.HEX");
           EXPECT_EQ(Line(2, 2, 8), "A&B.HEX ");
           EXPECT_EQ(Focused(), mf.VScroll1);
         }});
}

TEST_F(EepromPageTest, PageLayoutAndCellPick) {
  Drive({Keys(hb, {{'M', kCtrl}}),
         [&] {
           EXPECT_EQ(Line(1, 1, 57), "┌───────────────────────────────────────────────────────┐");
           EXPECT_EQ(Line(3, 4, 38), "0000: FF FF FF FF FF FF FF FF ........");
           EXPECT_EQ(Line(2, 45, 11), "DATA EEPROM");
           EXPECT_EQ(Line(4, 45, 11), "   16C84   ");
           EXPECT_EQ(Line(13, 46, 9), " DATA EE ");
           EXPECT_EQ(Colour(13, 46), "0C");
           // Column 8 of line 0010 is the blank after a byte; 9 and 10 are byte 1.
           ClickOn(*mf.eepromLines[2], 0, 8);
         },
         [&] {
           EXPECT_EQ(mf.txtAddress->Text(), "0000");
           ClickOn(*mf.eepromLines[2], 0, 10);
         },
         [&] {
           EXPECT_EQ(mf.txtAddress->Text(), "0011");
           EXPECT_EQ(mf.txtData->Text(), "0041");
           EXPECT_EQ(mf.lblEditAscii->Caption(), "A");
           EXPECT_EQ(Focused(), mf.txtData);
         }});
}

TEST_F(EepromPageTest, ClearOnThePageErasesOnlyTheDataEeprom) {
  session.buffer.program[0] = 0;
  Drive({Keys(hb, {{'M', kCtrl}, {'B', kCtrl}}),
         [&] {
           EXPECT_EQ(session.buffer.eeprom[0x11], 0xFF);
           EXPECT_EQ(session.buffer.program[0], 0);
           EXPECT_EQ(mf.window.savedHexFileName, "/work/A&B.HEX");
           session.buffer.eeprom[3] = 7;
           ClickOn(*mf.Command3, 1, 3);  // CLEAR
         },
         [&] {
           EXPECT_EQ(session.buffer.eeprom[3], 0xFF);
           EXPECT_EQ(Focused(), mf.txtData) << "the page passes the focus to the open editor";
         }});
}

TEST_F(EepromPageTest, NewOnTheDataEepromPageLeavesThePageAlone) {
  session.buffer.program[5] = 0;
  session.buffer.config = 0x3FE8;
  mf.ConfigToControls();
  mf.chkDP->SetValue(1);
  Drive({Keys(hb, {{'M', kCtrl}, {'N', kCtrl}}),
         [&] {
           EXPECT_TRUE(mf.EepromPageShown());
           EXPECT_FALSE(mf.EditorOpen());
           EXPECT_TRUE(mf.Picture1->Visible());
           EXPECT_EQ(Focused(), mf.picEEdata);
           EXPECT_EQ(session.buffer.eeprom[0x11], 0xFF);
           EXPECT_EQ(session.buffer.program[5], 0x3FFF);
           EXPECT_EQ(session.buffer.config, 0x3FFFu);
           EXPECT_EQ(mf.chkDP->Value(), 0);
           EXPECT_TRUE(mf.optCodeProtectOff->Value());
           EXPECT_EQ(mf.lblChecksum->Caption(), "3BFF");
           // EDIT opens the panel again.
           hb.PressKey(key::F4);
         },
         [&] {
           EXPECT_TRUE(mf.EditorOpen());
           EXPECT_EQ(mf.txtData->Text(), "00FF");
         }});
}

TEST_F(EepromPageTest, NewOnTheDataEepromPageForgetsTheProgramFile) {
  // The name put aside on entering the page belonged to the memory New erases.
  Drive({Keys(hb, {{'M', kCtrl}, {'N', kCtrl}}), [&] { ClickOn(*mf.Command1, 1, 3); },  // EXIT BACK
         [&] {
           EXPECT_FALSE(mf.EepromPageShown());
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_EQ(window.shortName, "");
           EXPECT_EQ(Line(2, 2, 8), "        ");
         }});
}

TEST_F(ViewsTest, TabReachesEveryButtonAndNeverRestsOnAPanel) {
  mf.ConfirmDevice(12);  // 16C84, for the data EEPROM page
  struct Case {
    const char* view;
    std::pair<int, int> key;
    std::vector<const char*> reached;
  } cases[] = {
      {"program page with the editor", {key::F4, 0}, {"VScroll1", "cmdINC", "cmdDEC", "cmdEditExit", "cmdRead"}},
      {"data EEPROM page with the editor",
       {'M', kCtrl},
       {"Command3", "Command2", "cmdEraseData", "Command1", "cmdINC", "txtData", "cmdEditOK"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cycle;
    std::vector<std::function<void()>> steps{Keys(hb, {c.key})};
    for (int i = 0; i < 40; ++i)
      steps.push_back([&] {
        forms::Control* f = Focused();
        ASSERT_NE(f, nullptr);
        cycle.push_back(f->Name());
        EXPECT_NE(f->Kind(), forms::ControlKind::PictureBox) << c.view << ": " << f->Name();
        hb.PressKey(key::Tab);
      });
    Drive(steps);
    for (const char* name : c.reached)
      EXPECT_NE(std::find(cycle.begin(), cycle.end(), name), cycle.end()) << c.view << ": " << name;
    if (mf.EepromPageShown()) mf.LeaveEepromPage();
  }
}

TEST_F(ViewsTest, NewOnTheProgramPageClosesTheEditor) {
  session.buffer.program[0x200] = 0;
  state.hexFileName = "/x/Y.HEX";
  mf.label49->SetCaption("Y.HEX");
  SetId(session.buffer, {1, 2, 3, 4});
  Drive({Keys(hb, {{key::F4, 0}, {key::PageDown, kAlt}}),
         [&] {
           mf.VScroll1->SetValue(20);
           hb.PressKey('N', kCtrl);
         },
         [&] {
           EXPECT_FALSE(mf.EditorOpen());
           EXPECT_TRUE(mf.Picture2->Visible());
           EXPECT_EQ(mf.VScroll1->Value(), 0);
           EXPECT_EQ(session.buffer.program[0x200], 0x3FFF);
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
           EXPECT_EQ(Focused(), mf.VScroll1);
         }});
}

TEST_F(ViewsTest, NewWithTrackingKeepsTheIdFollowingTheChecksum) {
  Drive({Keys(hb, {{'T', kCtrl}}),
         [&] {
           session.buffer.program[0] = 0;
           mf.UpdateChecksum();
           hb.PressKey('N', kCtrl);
         },
         [&] { EXPECT_EQ(mf.lblID->Caption(), "03070B0F"); }});
}

TEST_F(ViewsTest, AFramedPanelPassesTheFocusToTheScrollBar) {
  Drive({[&] {
           mf.optRC->SetFocus();
           ClickOn(*mf.Picture2, 0, 0);  // its frame
         },
         [&] { EXPECT_EQ(Focused(), mf.VScroll1); }});
}

}  // namespace
}  // namespace vornix::ui::testing
