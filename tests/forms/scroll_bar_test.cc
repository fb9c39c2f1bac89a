/*
 * Drives a vertical scroll bar on a form with scripted keys, mouse input and direct calls,
 * checking the values it reports and the cells it draws. Input and idle steps are queued first;
 * Run adds the unload behind them and shows the form, so it comes last.
 */
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

class ScrollBarTest : public FormsTest {
 protected:
  Form form{app, "SB", 0, 0, 25, 80};
  VScrollBar& bar = form.Add<VScrollBar>("VScroll1", 2, 57, 18, 1);
  std::vector<int> values;
  void SetUp() override {
    // Without a border the bar's row and column are also its screen position, which the clicks and
    // screen checks use.
    form.SetBorder(BorderStyle::None);
    bar.SetMax(496);
    bar.SetSmallChange(1);
    bar.SetLargeChange(16);
    // Attached after the range is set, so set-up leaves nothing in values.
    bar.onChange = [this] { values.push_back(bar.Value()); };
  }
  void Run() {
    AtIdle([this] { form.Unload(); });
    form.ShowModal();
  }
};

TEST_F(ScrollBarTest, KeysStepByTheSmallAndLargeChangeAndClampAtTheEnds) {
  struct Step {
    int key;
    int expected;
  };
  const Step steps[] = {
      {key::Down, 1},  {key::PageDown, 17}, {key::Up, 16},        {key::PageUp, 0}, {key::PageUp, 0},
      {key::End, 496}, {key::Down, 496},    {key::PageDown, 496}, {key::Home, 0},
  };
  for (const Step& s : steps) hb.PressKey(s.key);
  Run();
  // No change event when clamping leaves the value where it was.
  EXPECT_EQ(values, (std::vector<int>{1, 17, 16, 0, 496, 0}));
}

TEST_F(ScrollBarTest, SetValueClampsAndSettingTheRangeClampsTheValue) {
  bar.SetValue(600);
  EXPECT_EQ(bar.Value(), 496);
  bar.SetValue(-5);
  EXPECT_EQ(bar.Value(), 0);
  bar.SetValue(400);
  // Lowering the maximum pulls 400 down to 4 and reports it as a change.
  bar.SetMax(4);
  EXPECT_EQ(bar.Value(), 4);
  EXPECT_EQ(values, (std::vector<int>{496, 0, 400, 4}));
}

TEST_F(ScrollBarTest, ArrowsTroughAndThumbOnScreen) {
  // 18 rows: arrows at screen rows 2 and 19, track rows 3..18 (16 cells).
  AtIdle([this] {
    EXPECT_EQ(Line(2, 57, 1), "▲");
    EXPECT_EQ(Line(3, 57, 1), "■");
    EXPECT_EQ(Line(4, 57, 1), "░");
    EXPECT_EQ(Line(19, 57, 1), "▼");
    EXPECT_EQ(ColourAt(hb.Grid(), 4, 57), "13");  // scroll bar roles
    // Set last, so the next idle step sees it drawn.
    bar.SetValue(496);
  });
  AtIdle([this] {
    EXPECT_EQ(Line(18, 57, 1), "■");
    EXPECT_EQ(Line(3, 57, 1), "░");
    bar.SetValue(248);
  });
  // 248 of 496 over 15 steps is 7.5, rounded to 8, plus 1 for the arrow.
  AtIdle([this] { EXPECT_EQ(bar.ThumbRow(), 9); });  // half way along 16 cells, rounded
  Run();
}

TEST_F(ScrollBarTest, MouseOnArrowsTroughAndThumbDrag) {
  hb.Click(19, 57);  // down arrow: +1
  hb.Click(15, 57);  // trough below the thumb: +16
  hb.Click(2, 57);   // up arrow: -1
  AtIdle([this] {
    EXPECT_EQ(values, (std::vector<int>{1, 17, 16}));
    // ThumbRow counts from the bar's top, at screen row 2.
    int thumb = 2 + bar.ThumbRow();
    hb.MouseDown(thumb, 57);
    hb.MouseMove(18, 57);  // drag to the last track cell
    hb.MouseUp(18, 57);
  });
  AtIdle([this] { EXPECT_EQ(bar.Value(), 496); });
  Run();
}

}  // namespace
}  // namespace vornix::forms::testing
