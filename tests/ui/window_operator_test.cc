// The window's Operator: what the operations' reports do to the main window
// while an operation runs, without its event loop.
#include "ui/window_operator.h"

#include "buffer/buffer_ops.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {
namespace {

class WindowOperatorTest : public UiTest {
 protected:
  WindowOperatorTest() {
    Draw();
    idleMenuBar = Line(0);
  }
  WindowOperator& op = program.deviceCommands.windowOperator();
  std::string MenuBar() { return Line(0); }
  // The menu bar row as it is without progress, up to column `cols`.
  std::string Idle(int cols) {
    return forms::Utf8(forms::Utf32(idleMenuBar).substr(0, static_cast<std::size_t>(cols)));
  }
  std::string idleMenuBar;
};

TEST_F(WindowOperatorTest, KeyHintsShowAtOnce) {
  struct Case {
    KeyHint hint;
    int col;
  } cases[] = {{KeyHint::Program, 39}, {KeyHint::Verify, 50}, {KeyHint::Blank, 62}, {KeyHint::Read, 73}};
  for (const Case& c : cases) {
    const int presents = hb.Presents();
    op.KeyHint(c.hint, true);
    EXPECT_GT(hb.Presents(), presents) << "presented before the operation goes on";
    EXPECT_EQ(Colour(21, c.col), "7E") << c.col;
    op.KeyHint(c.hint, false);
    EXPECT_EQ(Colour(21, c.col), "74") << c.col;
  }
}

TEST_F(WindowOperatorTest, ProgressShowsAtTheRightEndOfTheMenuBarUntilTheStageEnds) {
  op.Progress("PROGRAM", 0, 4096);
  EXPECT_EQ(MenuBar(), Idle(65) + "PROGRAM 0/4096 ");
  EXPECT_EQ(Colour(0, 65), "07") << "in the menu bar's colours";
  EXPECT_EQ(program.app.ActiveForm(), &mf.form) << "the window stays the active form";
  // Painted at most every 50 ms, not for every word.
  const int presents = hb.Presents();
  op.Progress("PROGRAM", 5, 4096);
  hb.Advance(std::chrono::milliseconds(49));
  op.Progress("PROGRAM", 6, 4096);
  EXPECT_EQ(hb.Presents(), presents);
  EXPECT_EQ(MenuBar(), Idle(65) + "PROGRAM 0/4096 ");
  hb.Advance(std::chrono::milliseconds(1));
  op.Progress("PROGRAM", 7, 4096);
  EXPECT_EQ(hb.Presents(), presents + 1);
  EXPECT_EQ(MenuBar(), Idle(65) + "PROGRAM 7/4096 ");
  // A longer count uncovers none of the bar and covers more of it.
  hb.Advance(std::chrono::milliseconds(50));
  op.Progress("PROGRAM", 1234, 4096);
  EXPECT_EQ(MenuBar(), Idle(62) + "PROGRAM 1234/4096 ");
  hb.Advance(std::chrono::milliseconds(50));
  op.Progress("PROGRAM", 1235, 4096);
  EXPECT_EQ(MenuBar(), Idle(62) + "PROGRAM 1235/4096 ");
  EXPECT_EQ(Colour(0, 62), "07");
  // A key hint repainted meanwhile keeps the progress.
  op.KeyHint(KeyHint::Program, true);
  EXPECT_EQ(MenuBar(), Idle(62) + "PROGRAM 1235/4096 ");
  op.Progress("PROGRAM", 4096, 4096);
  EXPECT_EQ(MenuBar(), idleMenuBar);
  EXPECT_EQ(op.ProgressText(), "");

  // A new stage shows at once; the end of the command clears what is left.
  op.Progress("VERIFY", 0, 4096);
  op.Progress("READ", 3, 64);
  EXPECT_EQ(MenuBar(), Idle(70) + "READ 3/64 ");
  op.EndCommand();
  EXPECT_EQ(MenuBar(), idleMenuBar);
}

TEST_F(WindowOperatorTest, AMessageEndsTheProgressAndShowsItsTitleAndLines) {
  op.Progress("READ", 100, 4096);
  Drive({[&] {
    op.Beep();
    hb.WhenIdle([&] {
      EXPECT_EQ(program.app.ActiveForm()->Name(), "MsgBox");
      EXPECT_NE(forms::FindText(hb.Grid(), "COMMUNICATION FAILURE").first, -1) << Dump();
      EXPECT_NE(forms::FindText(hb.Grid(), "second line").first, -1) << Dump();
      EXPECT_EQ(forms::FindText(hb.Grid(), "READ 100/4096").first, -1) << "no progress over the box";
      hb.PressKey(key::Enter);
    });
    op.Message("COMMUNICATION FAILURE", "first line\r\nsecond line");
    EXPECT_EQ(op.ProgressText(), "");
  }});
  EXPECT_EQ(hb.Beeps(), 1);
}

TEST_F(WindowOperatorTest, TheFormsAnswerForTheOperation) {
  // Each form shows over the window and gives back the person's answer.
  std::vector<std::string> shown;
  auto answer = [&](std::function<void()> act) {
    hb.WhenIdle([&, act] {
      shown.push_back(program.app.ActiveForm()->Name());
      act();
    });
  };
  auto press = [&](int k) { return [&, k] { hb.PressKey(k); }; };
  auto click = [&](const char* button) {
    return [&, button] { ClickOn(*program.app.ActiveForm()->Find(button), 1, 3); };
  };
  answer(click("cmdYES"));
  EXPECT_TRUE(op.ConfirmPatchProgramming());
  answer(press(key::Escape));
  EXPECT_FALSE(op.ConfirmPatchProgramming());
  answer(click("cmdOK"));
  EXPECT_TRUE(op.ConfirmUnprotect());
  answer(press(key::Enter));
  EXPECT_FALSE(op.ConfirmUnprotect());
  std::vector<std::string> listed;
  answer([&] {
    auto& list = static_cast<forms::ListBox&>(*program.app.ActiveForm()->Find("lstVerStats"));
    for (int i = 0; i < list.ListCount(); ++i) listed.push_back(list.List(i));
    hb.PressKey(key::Enter);
  });
  op.ShowVerifyErrors({"ID 2", "Config Word"});
  EXPECT_EQ(listed, (std::vector<std::string>{"ID 2", "Config Word"}));
  answer(press(key::Enter));
  op.ShowBlankCheckErrors({"Program Memory"});
  answer(press(key::Escape));
  op.ShowCodeProtected("  PIC16C74 IS CODE-PROTECTED");
  std::vector<BulkEraseChoice> erased;
  answer([&] {
    hb.PressKey('D', kAlt);
    hb.PressKey(key::Escape);
  });
  op.BulkEraseForm([&](BulkEraseChoice c) { erased.push_back(c); });
  EXPECT_EQ(erased, std::vector<BulkEraseChoice>{BulkEraseChoice::DataOnly});
  EXPECT_EQ(shown, (std::vector<std::string>{"PA", "PA", "BC", "BC", "VE", "BL", "SE", "BU"}));
}

TEST_F(WindowOperatorTest, ChangesRepaintWhatShowsThem) {
  // A read of program memory, the configuration word and the IDs that
  // leaves the buffer without a file.
  state.hexFileName = "/tmp/A.HEX";
  window.shortName = "A.HEX";
  mf.label49->SetCaption("A.HEX");
  mf.mnuProgIDOnly->SetEnabled(false);
  session.buffer.program[0] = 0x2805;
  session.buffer.config = 0x3FF8;  // LP, watchdog off
  SetId(session.buffer, {1, 2, 3, 4});
  session.results.iterationText = " 5";
  op.Changed(changed::kProgramMemory | changed::kConfigWord | changed::kIds | changed::kFileForgotten |
             changed::kIterationText);
  EXPECT_EQ(Line(4, 2, 11), "0000: 2805 ") << "the page is drawn and shown at once";
  EXPECT_TRUE(mf.optLP->Value());
  EXPECT_EQ(mf.chkWDT->Value(), 0);
  EXPECT_EQ(mf.lblChecksum->Caption(), window.checksumText);
  EXPECT_NE(window.checksumText, "37BF");
  EXPECT_EQ(mf.lblID->Caption(), "01020304");
  EXPECT_TRUE(mf.mnuProgIDOnly->Enabled());
  EXPECT_EQ(mf.label49->Caption(), "");
  EXPECT_EQ(state.hexFileName, "");
  EXPECT_EQ(window.shortName, "");
  EXPECT_EQ(mf.lblProgrammingIterationN->Caption(), "5") << "without its leading blank";

  // While the ID follows the checksum, IDs read from the part leave the
  // caption to the checksum.
  session.trackChecksum = true;
  mf.UpdateChecksum();
  const std::string tracked = mf.lblID->Caption();
  SetId(session.buffer, {9, 9, 9, 9});
  op.Changed(changed::kIds);
  EXPECT_EQ(mf.lblID->Caption(), tracked);

  // The data EEPROM page and the open editor follow their memory.
  mf.ConfirmDevice(12);
  mf.ShowEepromPage();
  session.buffer.eeprom[0] = 0x41;
  op.Changed(changed::kEeprom);
  EXPECT_EQ(mf.eepromLines[0]->Caption().substr(0, 9), "0000: 41 ");
  EXPECT_EQ(mf.txtData->Text(), "0041") << "the editor shows the new value of its cell";
}

}  // namespace
}  // namespace vornix::ui::testing
