/*
 * Opens message boxes on the headless screen and checks the drawing and the result for each way of
 * closing them. MessageBox blocks until it is answered, so the keys or an idle check that presses
 * them must be queued before the call.
 */
#include <string>

#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

TEST_F(FormsTest, MessageBoxShowsLinesTitleInBorderAndOkCentred) {
  MsgResult result = MsgResult::Cancel;
  AtIdle([&] {
    // The longest line has 24 characters; a blank and a border on each side make 28, centred from
    // column (80 - 28) / 2 = 26.
    EXPECT_EQ(Line(9, 26, 28), "╔═══  MORE INFO NEEDED  ═══╗");
    EXPECT_EQ(Line(10, 26, 28), "║                          ║");
    EXPECT_EQ(Line(11, 26, 28), "║ Start address is missing ║");
    EXPECT_EQ(Line(12, 26, 28), "║ A&B.HEX                  ║");  // shown literally
    EXPECT_EQ(Line(13, 26, 28), "║                          ║");
    EXPECT_EQ(Line(14, 26, 28), "║          ► OK ◄          ║");
    EXPECT_EQ(Line(15, 26, 28), "╚══════════════════════════╝");
    EXPECT_EQ(Line(8, 26, 28), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    // Title in the active title colours.
    EXPECT_EQ(ColourAt(hb.Grid(), 9, 32), "15");
    hb.PressKey(key::Enter);
  });
  result = app.MessageBox("Start address is missing\r\nA&B.HEX", MsgButtons::Ok, "  MORE INFO NEEDED  ");
  EXPECT_EQ(result, MsgResult::Ok);
  EXPECT_EQ(hb.Beeps(), 0);  // the beep is the caller's
}

TEST_F(FormsTest, MessageBoxOkCancelReturnsTheButtonChosen) {
  struct Case {
    std::function<void()> keys;
    MsgResult expected;
  };
  std::vector<Case> cases{
      // clang-format off
      {[&] { hb.PressKey(key::Enter); }, MsgResult::Ok},
      {[&] { hb.PressKey(key::Escape); }, MsgResult::Cancel},
      {[&] { hb.PressKey(key::Tab); hb.PressKey(key::Enter); }, MsgResult::Cancel},
      // clang-format on
      {[&] {
         auto [row, col] = FindText(hb.Grid(), "Cancel");
         hb.Click(row, col);
       },
       MsgResult::Cancel},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Capturing i by reference works because the check runs inside the MessageBox call below,
    // within the same iteration. The click case also needs the box already drawn to find Cancel.
    AtIdle([&] {
      EXPECT_NE(FindText(hb.Grid(), "< Cancel >").first, -1) << Dump();
      cases[i].keys();
    });
    EXPECT_EQ(app.MessageBox("Overwrite?", MsgButtons::OkCancel, "Save"), cases[i].expected) << "case " << i;
  }
}

TEST_F(FormsTest, EscClosesAnOkOnlyBoxWithOk) {
  hb.PressKey(key::Escape);
  EXPECT_EQ(app.MessageBox("Done."), MsgResult::Ok);
}

}  // namespace
}  // namespace vornix::forms::testing
