// The highlight mark of the cells (Cell::highlight), which a terminal without
// colours shows in reverse video: the focused control's mark, the open menu
// title and the item under the bar, the focused list's line, the selected
// text of the focused text box; nothing else.
#include <string>
#include <vector>

#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

class HighlightTest : public FormsTest {
 protected:
  Form form{app, "FH", 0, 0, 25, 80};
  CheckBox* check = nullptr;
  OptionButton* option = nullptr;
  CommandButton* framed = nullptr;
  CommandButton* small = nullptr;
  ListBox* list = nullptr;
  TextBox* text = nullptr;

  void SetUp() override {
    form.SetBorder(BorderStyle::None);
    form.SetColours(0, 3);
    auto& file = form.AddMenu("mnuFile", "&File");
    file.Add("mnuNew", "&New", 'N', kCtrl);
    file.Add("mnuOpen", "&Open", key::F3);
    check = &form.Add<CheckBox>("chkWDT", 2, 2, 1, 10);
    check->SetCaption("WDT");
    option = &form.Add<OptionButton>("optRC", 3, 2, 1, 10);
    option->SetCaption("RC");
    framed = &form.Add<CommandButton>("cmdExit", 5, 2, 3, 10);
    framed->SetCaption("EXIT");
    small = &form.Add<CommandButton>("cmdOK", 9, 2, 1, 8);
    small->SetCaption("OK");
    list = &form.Add<ListBox>("lstFiles", 11, 2, 5, 12);
    list->AddItem("A.HEX");
    list->AddItem("B.HEX");
    list->SetListIndex(1);
    text = &form.Add<TextBox>("txtAddress", 17, 2, 3, 8);
    text->SetText("0021");
    form.Show();
  }

  // The highlighted cells, row by row: "row:text" for each run.
  std::vector<std::string> Highlighted() {
    app.Refresh();
    std::vector<std::string> runs;
    for (int r = 0; r < kScreenRows; ++r) {
      std::string run;
      for (int c = 0; c <= kScreenCols; ++c) {
        const bool on = c < kScreenCols && hb.Grid().at(r, c).highlight;
        if (on) run += Utf8(std::u32string(1, hb.Grid().at(r, c).ch));
        if (!on && !run.empty()) {
          runs.push_back(std::to_string(r) + ":" + run);
          run.clear();
        }
      }
    }
    return runs;
  }
};

TEST_F(HighlightTest, OnlyTheFocusedControlsMarkIsHighlighted) {
  struct Case {
    Control* control;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      // clang-format off
      {check, {"3:[ ]"}},  // row 0 is the menu bar
      {option, {"4:( )"}},
      {framed, {"7:  EXIT  "}},
      {small, {"10:►  OK  ◄"}},
      {list, {"14:B.HEX     "}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    c.control->SetFocus();
    EXPECT_EQ(Highlighted(), c.runs) << Dump();
  }
}

TEST_F(HighlightTest, TheSelectedTextOfTheFocusedTextBox) {
  text->SetFocus();
  text->SelectAll();
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"19:0021"}) << Dump();
  check->SetFocus();
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"3:[ ]"}) << "the selection shows only with the focus";
}

TEST_F(HighlightTest, TheOpenMenuTitleAndTheItemUnderTheBar) {
  check->SetFocus();
  hb.PressKey('F', kAlt);
  AtIdle([this] {
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"0: File ", "2: New  Ctrl+N "})) << Dump();
    hb.PressKey(key::Down);
  });
  AtIdle([this] {
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"0: File ", "3: Open     F3 "})) << Dump();
    hb.PressKey(key::Escape);
  });
  AtIdle([this] {
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"3:[ ]"}) << "the menu closed, its marks gone";
    form.Unload();
  });
  form.ShowModal();
}

}  // namespace
}  // namespace vornix::forms::testing
