// The main window's event dispatch: device commands wired to what exists,
// buffer commands, the dialogs, exit.
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

class DispatchTest : public UiTest {
 protected:
  // The device commands that reached the command set, in order.
  std::vector<std::string> DeviceCalls() const {
    std::vector<std::string> out;
    for (const auto& c : commands.calls)
      if (c != "exitProgram") out.push_back(c);
    return out;
  }
};

TEST_F(DispatchTest, InDemoModeTheProgramsOwnDeviceCommandsChangeNothing) {
  mf.InstallCommands(program.deviceCommands, program.fileCommands, program.programCommands);
  session.DemoMode = true;
  Draw();
  const auto before = forms::ScreenLines(hb.Grid());
  Drive({Keys(hb, DeviceCommandKeys()), [&] {
           EXPECT_EQ(forms::ScreenLines(hb.Grid()), before);
           EXPECT_EQ(hb.Beeps(), 0);
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
         }});
}

TEST_F(DispatchTest, DemoModeGuardsEveryDeviceCommand) {
  session.DemoMode = true;
  Drive({Keys(hb, DeviceCommandKeys()), [&] { ClickOn(*mf.cmdProgram, 1, 3); }});
  EXPECT_TRUE(DeviceCalls().empty());
}

TEST_F(DispatchTest, DeviceCommandsReachTheirOperations) {
  Drive({Keys(hb, DeviceCommandKeys()), [&] { ClickOn(*mf.cmdVerify, 1, 3); }});
  const std::vector<std::string> want = {"programDevice",     "verifyDevice",     "blankCheckDevice", "readDevice",
                                         "programConfigBits", "verifyConfigBits", "readConfigBits",   "programIdOnly",
                                         "verifyIdOnly",      "readIdOnly",       "verifyDevice"};
  EXPECT_EQ(DeviceCalls(), want);
}

TEST_F(DispatchTest, OnTheDataEepromPageTheCommandsActOnTheDataEeprom) {
  mf.ConfirmDevice(12);
  mf.ShowEepromPage();
  Drive({Keys(hb, {{key::F5, 0}, {key::F6, 0}, {key::F8, 0}}),
         [&] {
           EXPECT_EQ(Focused(), mf.txtData) << "the page passes the focus on to the open editor";
           mf.CloseEditorPanel();
           hb.PressKey(key::F7);
         },
         [&] { EXPECT_EQ(Focused(), mf.picEEdata); }});
  const std::vector<std::string> want = {"programEeprom", "verifyEeprom", "readEeprom", "blankCheckEeprom"};
  EXPECT_EQ(DeviceCalls(), want);
}

TEST_F(DispatchTest, ReadShowsAddressZeroAndFocusesTheScrollBar) {
  commands.actions["readDevice"] = [&] { session.buffer.program[0] = 0x2805; };
  mf.VScroll1->SetValue(40);
  Drive({[&] { mf.cmdRead->SetFocus(); },  // the focus is elsewhere
         Keys(hb, {{key::F8, 0}}),
         [&] {
           EXPECT_EQ(mf.VScroll1->Value(), 0);
           EXPECT_EQ(Line(4, 2, 11), "0000: 2805 ");
           EXPECT_EQ(Focused(), mf.VScroll1);
           EXPECT_EQ(mf.lblChecksum->Caption(), "1FC5");  // 0x37BF - 0x3FFF + 0x2805
         }});
}

TEST_F(DispatchTest, ExitEndsTheModalShow) {
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"File Exit",
       [&] {
         hb.PressKey('F', kAlt);
         hb.PressKey('X');
       }},
      {"Alt+X on the scroll bar", [&] { hb.PressKey('X', kAlt); }},
      {"EXIT button", [&] { ClickOn(*mf.cmdExit, 1, 3); }},
  };
  for (const Case& c : cases) EXPECT_FALSE(Drive({c.act})) << c.what;
}

TEST_F(DispatchTest, ClearBufferOnTheProgramPageForgetsTheFile) {
  session.buffer.program[3] = 0;
  session.buffer.id[0] = 5;
  state.hexFileName = "/tmp/X.HEX";
  window.shortName = "X.HEX";
  mf.label49->SetCaption("X.HEX");
  mf.VScroll1->SetValue(3);
  Drive({Keys(hb, {{'B', kCtrl}}), [&] {
           EXPECT_EQ(session.buffer.program[3], 0x3FFF);
           EXPECT_EQ(session.buffer.id[0], 5) << "the ID is not touched";
           EXPECT_EQ(mf.VScroll1->Value(), 0);
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_EQ(window.shortName, "");
           EXPECT_EQ(mf.lblChecksum->Caption(), "37BF");
         }});
}

TEST_F(DispatchTest, ClearIdShowsTheClearedId) {
  SetId(session.buffer, {1, 2, 3, 4});
  mf.ShowId();
  mf.mnuProgIDOnly->SetEnabled(false);
  Drive({Keys(hb, {{'R', kCtrl}}), [&] {
           EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
           EXPECT_EQ(session.buffer.id[2], 0x3F7F);
           EXPECT_TRUE(mf.mnuProgIDOnly->Enabled());
         }});
}

TEST_F(DispatchTest, DialogsOpenFromTheirItems) {
  struct Case {
    std::pair<int, int> key;
    const char* form;
  } cases[] = {
      {{key::F1, 0}, "DE"},
      {{'I', kCtrl}, "ED"},
      {{'C', kCtrl}, "RS"},
      {{'S', kCtrl}, "SR"},
  };
  for (const Case& c : cases) {
    std::string seen;
    Drive({Keys(hb, {c.key}), [&] {
             seen = program.app.ActiveForm()->Name();
             hb.PressKey(key::Escape);
           }});
    EXPECT_EQ(seen, c.form);
  }
  // The About box from both menus, and clicking the ID label opens the ID editor.
  std::vector<std::string> seen;
  auto note = [&] {
    seen.push_back(program.app.ActiveForm()->Name());
    hb.PressKey(key::Escape);
  };
  Drive({[&] {
           hb.PressKey('V', kAlt);
           hb.PressKey('A');
         },
         note,
         [&] {
           hb.PressKey(key::Home, kAlt);  // nothing
           auto [row, col] = forms::FindText(hb.Grid(), "≡");
           hb.Click(row, col);
           hb.PressKey('A');
         },
         note, [&] { ClickOn(*mf.lblID, 0, 2); }, note, [&] { ClickOn(*mf.lblDevice, 0, 2); }, note});
  EXPECT_EQ(seen, (std::vector<std::string>{"AB", "AB", "ED", "DE"}));
}

}  // namespace
}  // namespace vornix::ui::testing
