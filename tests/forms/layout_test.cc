#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

// What a terminal one line short must show whole: the focused control, and
// a form shown over the bottom one.
TEST_F(FormsTest, TheRowsToShowWholeAreTheFocusedControlsAndTheFormOverTheWindow) {
  Form window(app, "MF", 0, 0, 25, 80);
  window.SetBorder(BorderStyle::None);
  auto& top = window.Add<CommandButton>("top", 2, 2, 3, 10);
  auto& bottom = window.Add<CommandButton>("bottom", 22, 2, 3, 10);
  Form box(app, "AB", 20, 20, 5, 30);
  box.Add<CommandButton>("ok", 1, 10, 1, 6);
  std::vector<std::pair<int, int>> seen;
  const auto record = [&] { seen.emplace_back(hb.Cursor().keepTop, hb.Cursor().keepBottom); };
  top.SetFocus();
  AtIdle([&] {
    app.Refresh();
    record();
    bottom.SetFocus();
    app.Refresh();
    record();
    AtIdle([&] {
      app.Refresh();
      record();
      box.Unload();
    });
    box.ShowModal();
    window.Unload();
  });
  window.ShowModal();
  const std::vector<std::pair<int, int>> expected = {{2, 4}, {22, 24}, {20, 24}};
  EXPECT_EQ(seen, expected);
}

// Coordinates: controls sit in their parent's inside; a dialog's inside is
// one cell in from its border; a menu bar takes the inside's first row.
TEST_F(FormsTest, ChildrenUseTheirContainersInsideCoordinates) {
  Form dlg(app, "AB", 1, 12, 22, 55);
  auto& pic = dlg.Add<PictureBox>("Picture1", 0, 12, 4, 30);
  pic.SetColours(7, 1);
  auto& title = dlg.Add<Label>("Label1", 0, 4, 1, 21, &pic);
  title.SetCaption("Vornix");
  title.SetAlignment(Align::Centre);
  auto& plain = dlg.Add<PictureBox>("Picture2", 6, 0, 3, 10);
  plain.SetBorder(BorderStyle::None);
  auto& inPlain = dlg.Add<Label>("Label2", 0, 0, 1, 5, &plain);
  inPlain.SetCaption("edge");
  auto& ok = dlg.Add<CommandButton>("Command1", 17, 22, 3, 10);
  ok.SetCaption("OK");
  ok.SetDefault(true);
  EXPECT_EQ(pic.ScreenRect().row, 2);
  EXPECT_EQ(pic.ScreenRect().col, 25);
  EXPECT_EQ(title.ScreenRect().row, 3);
  EXPECT_EQ(title.ScreenRect().col, 30);
  EXPECT_EQ(inPlain.ScreenRect().row, 8);
  EXPECT_EQ(inPlain.ScreenRect().col, 13);
  AtIdle([&] {
    EXPECT_EQ(Line(2, 25, 30), "┌────────────────────────────┐") << Dump();
    EXPECT_EQ(Line(3, 25, 30), "│           Vornix           │");  // centred in its 21 cells
    EXPECT_EQ(ColourAt(hb.Grid(), 3, 37), "71");                   // inherits the box's colours
    EXPECT_EQ(Line(8, 13, 5), "edge ");
    EXPECT_EQ(
        Line(22, 12, 55), "╚" + [] {
          std::string s;
          for (int i = 0; i < 53; ++i) s += "═";
          return s;
        }() + "╝");
    hb.PressKey(key::Enter);
  });
  dlg.Find("Command1")->onClick = [&] { dlg.Unload(); };
  dlg.ShowModal();
}

TEST_F(FormsTest, ASingleLineBorderWhereTheFormAsksAndNoneForTheMainWindow) {
  Form ln(app, "LN", 5, 18, 10, 45);
  ln.SetBorder(BorderStyle::Single);
  ln.SetColours(7, 1);
  auto& b = ln.Add<CommandButton>("cmd", 6, 15, 1, 10);
  b.SetCaption("OK");
  b.onClick = [&] { ln.Unload(); };
  AtIdle([&] {
    EXPECT_EQ(Line(5, 18, 3), "┌──");
    EXPECT_EQ(Line(14, 62, 1), "┘");
    EXPECT_EQ(ColourAt(hb.Grid(), 6, 20), "71");
    hb.PressKey(key::Enter);
  });
  ln.ShowModal();

  Form mf(app, "MF", 0, 0, 25, 80);
  mf.SetBorder(BorderStyle::None);
  mf.AddMenu("mnuFile", "&File");
  auto& lbl = mf.Add<Label>("Label12", 0, 50, 1, 8);
  lbl.SetCaption("DEVICE:");
  EXPECT_EQ(lbl.ScreenRect().row, 1);  // the client area starts below the menu bar
  EXPECT_EQ(mf.InsideScreen().height, 24);
}

TEST_F(FormsTest, TextBoxScrollsToKeepTheCaretInView) {
  Form f(app, "F", 0, 0, 10, 40);
  f.SetBorder(BorderStyle::None);
  auto& t = f.Add<TextBox>("Text1", 0, 0, 3, 7);  // five cells of text
  hb.TypeText("ABCDEFGH");
  AtIdle([&] {
    EXPECT_EQ(Line(1, 0, 7), "│EFGH │");  // a cell is kept for the caret after the text
    EXPECT_EQ(hb.Cursor().col, 5);
    hb.PressKey(key::Home);
  });
  AtIdle([&] {
    EXPECT_EQ(Line(1, 0, 7), "│ABCDE│");
    EXPECT_EQ(hb.Cursor().col, 1);
    f.Unload();
  });
  f.ShowModal();
  EXPECT_EQ(t.Text(), "ABCDEFGH");
}

}  // namespace
}  // namespace vornix::forms::testing
