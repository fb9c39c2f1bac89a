// The device selection dialog: layout, pending choice, OK and CANCEL.
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

// The tests start with device 6, the 16C64, confirmed; 12 is the 16C84, 15 the 16C71 and 0 the
// 16C61. These indices are not positions in the dialog, where the 16C64 is eighth in its column.
class DeviceDialogTest : public UiTest {
 protected:
  // Dirties the buffer, ID, configuration and file name.
  void Dirty() {
    // Values that differ from the erased state in each part that confirming a device resets.
    // Writing to the buffer does not touch the screen, so ConfigToControls, ShowId and
    // UpdateChecksum follow to bring the panels, the ID and the checksum in line.
    session.buffer.program[0] = 0;
    session.buffer.eeprom[0] = 0;
    session.buffer.config = 0x3FC8;
    mf.ConfigToControls();
    SetId(session.buffer, {1, 2, 3, 4});
    mf.ShowId();
    mf.UpdateChecksum();
    state.hexFileName = "/x/P.HEX";
    mf.label49->SetCaption("P.HEX");
  }
};

TEST_F(DeviceDialogTest, Layout) {
  Drive({Keys(hb, {{key::F1, 0}}), [&] {
           const std::vector<std::string> expected = {
               "╔═════════════════════PIC Microcontrollers═════════════════════╗",
               "║                                                              ║",
               "║  ┌────────────────────────────────────────────────────────┐  ║",
               "║  │   ( ) 16C61    ( ) 16C70    ( ) 16C83    ( ) 14000  *  │  ║",
               "║  │   ( ) 16C62    ( ) 16C71    ( ) 16CR83                 │  ║",
               "║  │   ( ) 16C62A   ( ) 16C71A   ( ) 16C84                  │  ║",
               "║  │   ( ) 16C620   ( ) 16C72    ( ) 16C84A                 │  ║",
               "║  │   ( ) 16C621   ( ) 16C73    ( ) 16CR84                 │  ║",
               "║  │   ( ) 16C622   ( ) 16C73A                              │  ║",
               "║  │   ( ) 16C63    ( ) 16C74                               │  ║",
               "║  │   (•) 16C64    ( ) 16C74A                              │  ║",
               "║  │   ( ) 16C64A                                           │  ║",
               "║  │   ( ) 16C65                                            │  ║",
               "║  │   ( ) 16C65A                                           │  ║",
               "║  └────────────────────────────────────────────────────────┘  ║",
               "║                  ┌──────────┐  ┌──────────┐                  ║",
               "║                  │    OK    │  │  CANCEL  │                  ║",
               "║                  └──────────┘  └──────────┘                  ║",
               "║                                                              ║",
               "║            * Requires external programming adapter           ║",
               "╚══════════════════════════════════════════════════════════════╝",
           };
           // The 21 lines of the dialog start at screen row 1, column 7, and are 64 columns wide;
           // the colour checks below use screen positions too, so (4, 18) is the first digit of
           // 16C61.
           for (int r = 0; r < 21; ++r) EXPECT_EQ(Line(1 + r, 7, 64), expected[static_cast<std::size_t>(r)]) << r;
           EXPECT_EQ(Colour(3, 8), "75");
           EXPECT_EQ(Colour(1, 30), "15") << "caption in the active title colours";
           // Greyed, not selectable: 16C61; selectable: 16C84.
           EXPECT_EQ(Colour(4, 18), "85");
           EXPECT_EQ(Colour(6, 44), "75");
           EXPECT_EQ(de.form.ActiveControl(), &de.optDeviceArray(6));
           hb.PressKey(key::Escape);
         }});
}

TEST_F(DeviceDialogTest, TabRunsDownTheColumns) {
  std::vector<std::string> order;
  // Greyed devices drop out here because they are no tab stops; what remains runs down each column
  // from left to right, then to the buttons.
  for (forms::Control* c : de.form.TabOrder())
    if (c->TabStop()) order.push_back(c->Caption());
  const std::vector<std::string> want = {"16C64", "16C71", "16C74", "16C84", "OK", "CANCEL"};
  EXPECT_EQ(order, want);
}

TEST_F(DeviceDialogTest, ConfirmingTheSameDeviceStillResetsEverything) {
  Dirty();
  // Enter confirms the preselected 16C64, the device already in use; the reset must not depend on
  // the choice having changed.
  Drive({Keys(hb, {{key::F1, 0}, {key::Enter, 0}}), [&] {
           EXPECT_EQ(program.app.ActiveForm(), &mf.form);
           EXPECT_EQ(session.buffer.program[0], 0x3FFF);
           EXPECT_EQ(session.buffer.eeprom[0], 0xFF);
           EXPECT_EQ(session.buffer.config, 0x3FFFu);
           EXPECT_TRUE(mf.optRC->Value());
           // Each ID word is shown by its low byte: four words of 0x3F7F give 7F7F7F7F.
           EXPECT_EQ(session.buffer.id[0], 0x3F7F);
           EXPECT_EQ(mf.lblID->Caption(), "7F7F7F7F");
           EXPECT_EQ(mf.lblChecksum->Caption(), "37BF");
           EXPECT_EQ(mf.label49->Caption(), "");
           EXPECT_EQ(state.hexFileName, "");
           EXPECT_EQ(mf.lblDevice->Caption(), "16C64");
           EXPECT_EQ(Focused(), mf.VScroll1);
         }});
}

TEST_F(DeviceDialogTest, CancelChangesNothing) {
  Dirty();
  // Drawn before the snapshot, so that it holds the dirtied main form for the comparison after
  // CANCEL.
  Draw();
  const auto before = forms::ScreenLines(hb.Grid());
  Drive({Keys(hb, {{key::F1, 0}}),
         [&] {
           const forms::Control& opt = de.optDeviceArray(12);
           ClickOn(opt, 0, 1);
         },
         [&] {
           // A click only changes the pending choice; session.deviceIndex is still 6 until the
           // dialog is confirmed.
           EXPECT_EQ(de.Pending(), 12);
           ClickOn(*de.cmdDeviceCancel, 1, 3);
         },
         [&] {
           EXPECT_EQ(forms::ScreenLines(hb.Grid()), before);
           EXPECT_EQ(session.deviceIndex, 6);
           EXPECT_EQ(session.buffer.program[0], 0);
           EXPECT_EQ(session.buffer.config, 0x3FC8u);
           hb.PressKey(key::F1);
         },
         [&] {
           // Reopening starts from the confirmed device; the abandoned choice of 12 is not
           // remembered.
           EXPECT_TRUE(de.optDeviceArray(6).Value());
           EXPECT_FALSE(de.optDeviceArray(12).Value());
           EXPECT_EQ(de.Pending(), 6);
           hb.PressKey(key::Escape);
         }});
}

TEST_F(DeviceDialogTest, DataEepromItemsFollowTheDevice) {
  Drive({Keys(hb, {{key::F1, 0}}),
         [&] { hb.DoubleClick(At(de.optDeviceArray(12)).first, At(de.optDeviceArray(12)).second + 1); },
         [&] {
           // The double click chose and confirmed in one go, without OK.
           EXPECT_EQ(session.deviceIndex, 12);
           EXPECT_EQ(session.deviceName, "16C84");
           EXPECT_TRUE(mf.mnuEEoptions->Enabled());
           EXPECT_TRUE(mf.mnuBulkErase->Enabled());
           EXPECT_TRUE(mf.mnuautopgm->Enabled());
           // The 16C84 shows -- here and the device confirmed later shows 0, in step with the data
           // EEPROM menu items being on or off.
           EXPECT_EQ(mf.lblProgrammingIterationN->Caption(), "--");
           // programTop is the last address, not the count: 1024 words end at 1023.
           EXPECT_EQ(session.buffer.programTop, 1023);
           EXPECT_FALSE(mf.optCodeProtectOneHalf->Enabled());
           hb.PressKey(key::F1);
         },
         [&] {
           // Arrow keys move the choice within the group; Enter confirms.
           hb.PressKey(key::Down);  // 16C84A is greyed: skipped
         },
         [&] {
           EXPECT_EQ(de.Pending(), 6) << "Down from the last selectable device wraps to the first";
           EXPECT_EQ(de.form.ActiveControl(), &de.optDeviceArray(6));
           ClickOn(de.optDeviceArray(10), 0, 1);
           hb.PressKey(key::Enter);
         },
         [&] {
           EXPECT_EQ(session.deviceIndex, 10);
           EXPECT_FALSE(mf.mnuEEoptions->Enabled());
           EXPECT_FALSE(mf.mnuBulkErase->Enabled());
           EXPECT_FALSE(mf.mnuautopgm->Enabled());
           EXPECT_EQ(mf.lblProgrammingIterationN->Caption(), "0");
           // 4096 erased words sum to F000 in 16 bits where the 2048 of the 16C64 give F800, so
           // the checksum falls by 0x800 from 37BF.
           EXPECT_EQ(mf.lblChecksum->Caption(), "2FBF");
           EXPECT_EQ(mf.VScroll1->Max(), 496);
         }});
}

TEST_F(DeviceDialogTest, TwoSlowClicksAreNoDoubleClick) {
  Drive({Keys(hb, {{key::F1, 0}}),
         [&] {
           ClickOn(de.optDeviceArray(15), 0, 1);
           ClickOn(de.optDeviceArray(15), 0, 1);  // a second later
         },
         [&] {
           // Unlike a double click, the two clicks choose the 16C71 but leave the dialog open, and
           // Escape then drops the choice.
           EXPECT_EQ(program.app.ActiveForm(), &de.form);
           EXPECT_EQ(de.Pending(), 15);
           hb.PressKey(key::Escape);
         }});
  EXPECT_EQ(session.deviceIndex, 6);
}

TEST_F(DeviceDialogTest, ProtectionChoicesFollowTheDevice) {
  // The 16C71 comes first to switch the 3/4 and 1/2 choices off, so that the 16C64 has to switch
  // them on again.
  mf.ConfirmDevice(15);  // 16C71
  EXPECT_FALSE(mf.optCodeProtectThreeFourths->Enabled());
  EXPECT_FALSE(mf.optCodeProtectOneHalf->Enabled());
  EXPECT_EQ(session.buffer.programTop, 1023);
  mf.ConfirmDevice(6);
  EXPECT_TRUE(mf.optCodeProtectThreeFourths->Enabled());
  EXPECT_TRUE(mf.optCodeProtectOneHalf->Enabled());
  EXPECT_EQ(session.buffer.programTop, 2047);
}

TEST_F(DeviceDialogTest, GreyedDevicesCannotBeChosen) {
  Drive({Keys(hb, {{key::F1, 0}}),
         [&] {
           auto [row, col] = At(de.optDeviceArray(0));  // 16C61
           hb.DoubleClick(row, col + 1);
         },
         [&] {
           EXPECT_EQ(program.app.ActiveForm(), &de.form);
           // The double click neither closes the dialog nor moves the choice, so Enter confirms 6.
           EXPECT_EQ(de.Pending(), 6);
           hb.PressKey(key::Enter);
         },
         [&] { EXPECT_EQ(session.deviceIndex, 6); }});
}

TEST_F(DeviceDialogTest, TheDataEepromPageBlocksTheDialog) {
  // The 16C84 has data EEPROM, so its page can be shown; then two ways into the dialog, F1 and a
  // click on the device name, are tried.
  mf.ConfirmDevice(12);
  mf.ShowEepromPage();
  Drive({Keys(hb, {{key::F1, 0}}), [&] { ClickOn(*mf.lblDevice, 0, 1); },
         [&] { EXPECT_EQ(program.app.ActiveForm(), &mf.form); }});
  EXPECT_EQ(session.deviceIndex, 12);
}

}  // namespace
}  // namespace vornix::ui::testing
