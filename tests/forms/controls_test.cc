/*
 * Drives the form controls through a headless backend and checks the values, focus, events and
 * screen cells that result. Tests add controls to the fixture's form, hang handlers on them that
 * write to a shared log, and queue keys and mouse events on hb. Queued input is handled only while
 * ShowModal runs the form, so checks that depend on it sit in idle callbacks, and one of these
 * must unload the form or ShowModal would not return. Colours are read from the grid as two hex
 * digits, foreground first.
 */
#include "forms/controls.h"

#include <string>
#include <vector>

#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

using Log = std::vector<std::string>;

class ControlsTest : public FormsTest {
 protected:
  // The frame takes the outermost cells, so a control at 0,0 starts at screen row 2, column 6: the
  // form's 1,5 plus one each way.
  Form form{app, "CT", 1, 5, 20, 60};
  Log log;
  // Queues check to run once the input queued so far has been handled, then runs the form. A
  // failed ASSERT inside check leaves only check, so Unload still follows and the test ends. What
  // check refers to in the test body stays alive, because ShowModal returns only after the unload.
  void ShowUntilIdle(std::function<void()> check) {
    AtIdle([this, check] {
      check();
      form.Unload();
    });
    form.ShowModal();
  }
};

TEST_F(ControlsTest, CodeChangesRaiseChangeButNeverClick) {
  auto& text = form.Add<TextBox>("text", 0, 0, 1, 10);
  auto& scroll = form.Add<VScrollBar>("scroll", 0, 20, 10, 1);
  auto& chk = form.Add<CheckBox>("chk", 1, 0, 1, 10);
  auto& opt = form.Add<OptionButton>("opt", 2, 0, 1, 10);
  text.onChange = [&] { log.push_back("text change " + text.Text()); };
  scroll.onChange = [&] { log.push_back("scroll change " + std::to_string(scroll.Value())); };
  chk.onClick = [&] { log.push_back("chk click"); };
  opt.onClick = [&] { log.push_back("opt click"); };
  // Raising the maximum logs nothing; the only scroll entry expected is the one for 40.
  scroll.SetMax(100);
  text.SetText("0000");
  text.SetText("0000");  // unchanged: no event
  scroll.SetValue(40);
  chk.SetValue(1);
  opt.SetValue(true);
  EXPECT_EQ(log, (Log{"text change 0000", "scroll change 40"}));
  EXPECT_EQ(chk.Value(), 1);
  EXPECT_TRUE(opt.Value());
}

TEST_F(ControlsTest, OneOptionPerContainerAndArrowsChooseWithinTheGroup) {
  auto& panel = form.Add<PictureBox>("panel", 5, 0, 6, 20);
  ControlArray<OptionButton> top, inner;
  for (int i = 0; i < 3; ++i) {
    // Both groups use the same names and rows. The parent argument, panel, is what makes the inner
    // buttons a group of their own.
    top.Append(form.Add<OptionButton>("optTop", i, 0, 1, 10));
    inner.Append(form.Add<OptionButton>("optIn", i, 0, 1, 10, &panel));
  }
  std::vector<int> clicked;
  inner.OnClick([&](int i) { clicked.push_back(i); });
  top(0).SetValue(true);
  inner(2).SetValue(true);
  top(1).SetValue(true);
  EXPECT_FALSE(top(0).Value());
  EXPECT_TRUE(top(1).Value());
  EXPECT_TRUE(inner(2).Value());  // another container keeps its choice
  EXPECT_TRUE(clicked.empty());

  // Arrows start from the focused button, not from the chosen one. Focus is on 0 while 2 is
  // chosen, so three presses choose 1, 2 and 0. A choice by key raises a click, unlike the
  // SetValue calls above.
  inner(0).SetFocus();
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);
  hb.PressKey(key::Down);  // wraps to the first
  ShowUntilIdle([&] {
    EXPECT_EQ(clicked, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(inner(0).Value());
    EXPECT_FALSE(inner(2).Value());
    EXPECT_TRUE(top(1).Value());
    EXPECT_EQ(form.ActiveControl(), &inner(0));
    // The panel starts at screen row 7, column 6, and its border moves the first inner button to
    // 8,7.
    EXPECT_EQ(Line(8, 7, 3), "(•)") << Dump();
    EXPECT_EQ(Line(9, 7, 3), "( )");
  });
}

TEST_F(ControlsTest, CheckBoxTogglesBySpaceClickAndAccessLetter) {
  auto& chk = form.Add<CheckBox>("chkWDT", 0, 0, 1, 10);
  chk.SetCaption("&WDT");
  auto& other = form.Add<TextBox>("other", 2, 0, 1, 10);
  chk.onClick = [&] { log.push_back("click " + std::to_string(chk.Value())); };
  // Focus starts elsewhere, so Alt+W has to bring it to the check box as well as toggle it;
  // otherwise Space would go to the text box. The value runs 0, 1, 0, 1, and the handler reads it
  // after the toggle.
  other.SetFocus();
  hb.PressKey('W', kAlt);
  hb.PressKey(key::Space);
  Rect r = chk.ScreenRect();
  hb.Click(r.row, r.col);
  ShowUntilIdle([&] {
    EXPECT_EQ(log, (Log{"click 1", "click 0", "click 1"}));
    EXPECT_EQ(Line(r.row, r.col, 8), "[X] WDT ");
    // The mark and its blank, "[X] ", take four cells, so the W is at column 4.
    EXPECT_EQ(ColourAt(hb.Grid(), r.row, r.col + 4), "40");  // access letter in the access-key colour
    EXPECT_EQ(form.ActiveControl(), &chk);
  });
}

TEST_F(ControlsTest, LabelAccessLetterFocusesTheNextControlAndDoubleAmpersandShowsOne) {
  auto& lbl = form.Add<Label>("Label1", 0, 0, 1, 12);
  lbl.SetCaption("File &Name:");
  auto& text = form.Add<TextBox>("Text1", 0, 12, 1, 10);
  auto& lbl2 = form.Add<Label>("Label2", 1, 0, 1, 12);
  lbl2.SetCaption("A&&B.HEX");
  auto& ok = form.Add<CommandButton>("ok", 3, 0, 1, 8);
  // Without this the text box would get the focus as the form shows, and "got text" would be
  // logged without Alt+N.
  ok.SetFocus();
  text.onGotFocus = [&] { log.push_back("got text"); };
  hb.PressKey('N', kAlt);
  hb.PressKey('B', kAlt);  // "&&" marks no letter: nothing happens
  ShowUntilIdle([&] {
    EXPECT_EQ(log, (Log{"got text"}));
    // This covers Alt+B too: a match in Label2 would have moved the focus to ok, the control after
    // it.
    EXPECT_EQ(form.ActiveControl(), &text);
    EXPECT_EQ(Line(2, 6, 12), "File Name:  ");
    EXPECT_EQ(Line(3, 6, 12), "A&B.HEX     ");
    EXPECT_EQ(lbl2.Caption(), "A&&B.HEX");
  });
}

TEST_F(ControlsTest, AnAccessLetterAfterALineBreakIsColouredWhereItShows) {
  struct Case {
    const char* caption;
    int row, col;  // of the access letter within the label
  };
  // A "\r\n" pair is one line break and the ampersand takes no cell. The third caption shows as
  // One, Two, Three, so its h is at row 2, column 1.
  const Case cases[] = {
      {"First\r\n&Second", 1, 0}, {"First\n&Second", 1, 0}, {"One\r\nTwo\r\nT&hree", 2, 1}, {"&Top\r\nline", 0, 0}};
  std::vector<Label*> labels;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto& l = form.Add<Label>("l", 0, static_cast<int>(i) * 10, 3, 8);
    l.SetCaption(cases[i].caption);
    labels.push_back(&l);
  }
  form.Add<TextBox>("focus", 5, 0, 1, 5);
  ShowUntilIdle([&] {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      Rect r = labels[i]->ScreenRect();
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
          // All 18 cells are compared, blanks included, so a colour in the wrong place fails there
          // as well as where it is missing.
          bool access = row == cases[i].row && col == cases[i].col;
          EXPECT_EQ(ColourAt(hb.Grid(), r.row + row, r.col + col), access ? "40" : "70")
              << cases[i].caption << " at " << row << "," << col << "\n"
              << Dump();
        }
    }
  });
}

TEST_F(ControlsTest, LabelAlignment) {
  struct Case {
    Align align;
    const char* shown;
  };
  // Six letters in ten cells leave four blanks: all after the text, two on each side, or all
  // before it.
  const Case cases[] = {{Align::Left, "Vornix    "}, {Align::Centre, "  Vornix  "}, {Align::Right, "    Vornix"}};
  std::vector<Label*> labels;
  for (int i = 0; i < 3; ++i) {
    auto& l = form.Add<Label>("l", i, 0, 1, 10);
    l.SetCaption("Vornix");
    l.SetAlignment(cases[i].align);
    labels.push_back(&l);
  }
  form.Add<TextBox>("focus", 5, 0, 1, 5);
  ShowUntilIdle([&] {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Line(2 + i, 6, 10), cases[i].shown) << i;
  });
}

TEST_F(ControlsTest, ColoursSetAtAnyTimeShowOnTheNextDraw) {
  auto& lbl = form.Add<Label>("lblProgram", 0, 0, 1, 3);
  lbl.SetCaption("F5");
  // Foreground 7 on background 4 reads back as "74"; background 14 in the handler reads as "7E".
  lbl.SetColours(7, 4);
  auto& btn = form.Add<CommandButton>("cmd", 2, 0, 1, 8);
  btn.onClick = [&] {
    lbl.SetBackColor(14);
    lbl.Refresh();  // shown at once, while the handler still runs
    EXPECT_EQ(ColourAt(hb.Grid(), 2, 6), "7E");
    // No Refresh follows, so the "74" seen at idle comes from the ordinary draw after the handler.
    lbl.SetBackColor(4);
  };
  hb.PressKey(key::Enter);
  ShowUntilIdle([&] { EXPECT_EQ(ColourAt(hb.Grid(), 2, 6), "74"); });
}

TEST_F(ControlsTest, DisabledControlsAreGreyAndIgnoreTheMouse) {
  auto& btn = form.Add<CommandButton>("cmd", 0, 0, 1, 8);
  btn.SetCaption("OK");
  btn.SetEnabled(false);
  btn.onClick = [&] { log.push_back("click"); };
  form.Add<TextBox>("t", 2, 0, 1, 5);
  Rect r = btn.ScreenRect();
  // Column 3 is the O: the eight cells are an end mark, two blanks, OK, two blanks and an end
  // mark. The same cell is read below for the grey foreground, 8.
  hb.Click(r.row, r.col + 3);
  ShowUntilIdle([&] {
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ColourAt(hb.Grid(), r.row, r.col + 3), "87");
  });
}

TEST_F(ControlsTest, ButtonLooks) {
  auto& big = form.Add<CommandButton>("big", 0, 0, 3, 10);
  big.SetCaption("&OK");
  big.SetDefault(true);
  auto& small = form.Add<CommandButton>("small", 4, 0, 1, 10);
  small.SetCaption("CANCEL");
  auto& t = form.Add<TextBox>("t", 6, 0, 1, 5);
  t.SetFocus();
  hb.PressKey(key::Tab);  // to big
  ShowUntilIdle([&] {
    // The focused button shows a double frame. A button one row high has no room for a frame and
    // gets end marks instead.
    EXPECT_EQ(Line(2, 6, 10), "╔════════╗") << Dump();
    EXPECT_EQ(Line(3, 6, 10), "║   OK   ║");
    EXPECT_EQ(Line(4, 6, 10), "╚════════╝");
    EXPECT_EQ(Line(6, 6, 10), "< CANCEL >");
    // The frame leaves eight cells, so three blanks come before OK: the O is at column 6 + 1 + 3 =
    // 10 and the K at 11.
    EXPECT_EQ(ColourAt(hb.Grid(), 3, 10), "47");  // access letter
    EXPECT_EQ(ColourAt(hb.Grid(), 3, 11), "07");  // command button text role
  });
}

TEST_F(ControlsTest, ListBoxKeysMoveTheHighlightAndScroll) {
  auto& list = form.Add<ListBox>("lstVerStats", 0, 0, 5, 20);  // three rows of items
  for (int i = 0; i < 10; ++i) list.AddItem("item " + std::to_string(i));
  list.onClick = [&] { log.push_back(std::to_string(list.ListIndex())); };
  struct Step {
    int key;
    int index, top;
  };
  // The list starts without a highlight, so the first Down gives 0. PageDown moves three rows,
  // from 1 to 4, and scrolls just enough to show 2 to 4. End gives 9 with top 10 - 3 = 7. PageUp
  // goes to 6, which lies above that top, so the top becomes 6.
  const Step steps[] = {{key::Down, 0, 0}, {key::Down, 1, 0},   {key::PageDown, 4, 2}, {key::End, 9, 7},
                        {key::Down, 9, 7}, {key::PageUp, 6, 6}, {key::Home, 0, 0},     {key::Up, 0, 0}};
  list.SetFocus();
  // One key at a time: each check runs once its key has been handled.
  std::function<void(std::size_t)> step = [&](std::size_t i) {
    if (i == std::size(steps)) {
      EXPECT_EQ(log, (Log{"0", "1", "4", "9", "6", "0"}));  // no event when it stays
      EXPECT_EQ(Line(3, 7, 6), "item 0");
      form.Unload();
      return;
    }
    hb.PressKey(steps[i].key);
    // i is copied because the check runs after this call of step has returned. The locals taken by
    // reference last until ShowModal is over.
    AtIdle([&, i] {
      EXPECT_EQ(list.ListIndex(), steps[i].index) << "step " << i;
      EXPECT_EQ(list.TopIndex(), steps[i].top) << "step " << i;
      step(i + 1);
    });
  };
  // Queues the first key and its check before the form runs; each check then queues the next pair.
  step(0);
  form.ShowModal();
}

TEST_F(ControlsTest, TheWheelScrollsWhatIsUnderThePointer) {
  auto& list = form.Add<ListBox>("lst", 0, 0, 5, 20);  // three rows of items
  for (int i = 0; i < 10; ++i) list.AddItem("item " + std::to_string(i));
  list.SetListIndex(1);
  auto& bar = form.Add<VScrollBar>("bar", 0, 30, 10, 1);
  bar.SetMax(100);
  bar.SetSmallChange(2);
  auto& off = form.Add<VScrollBar>("off", 0, 32, 10, 1);
  off.SetMax(100);
  off.SetEnabled(false);
  auto& box = form.Add<PictureBox>("box", 6, 0, 3, 20);
  auto& inBox = form.Add<Label>("inBox", 0, 0, 1, 10, &box);
  int boxLines = 0;
  box.onWheel = [&](int lines) { boxLines += lines; };
  // Screen positions are known before the form is shown, so mouse input can be aimed in advance.
  const Rect l = list.ScreenRect(), b = bar.ScreenRect(), o = off.ScreenRect(), i = inBox.ScreenRect();
  // Button 5 is a notch down and 4 a notch up. The list's top goes 3, 6 and then 7, not 9, as ten
  // items in three rows allow no higher top. The bar moves three small changes of 2, which makes
  // 6. Lines reach onWheel signed: a notch up is -3.
  struct Step {
    Rect at;
    int button;
    int top, bar, boxLines;
  };
  // Three lines a notch; the list shows other lines and keeps its highlight.
  const Step steps[] = {{l, 5, 3, 0, 0}, {l, 5, 6, 0, 0}, {l, 5, 7, 0, 0}, {l, 4, 4, 0, 0},
                        {b, 5, 4, 6, 0}, {b, 4, 4, 0, 0}, {o, 5, 4, 0, 0}, {i, 4, 4, 0, -3}};
  std::function<void(std::size_t)> step = [&](std::size_t n) {
    if (n == std::size(steps)) {
      EXPECT_EQ(off.Value(), 0) << "a disabled bar does not move";
      form.Unload();
      return;
    }
    hb.Wheel(steps[n].at.row + 1, steps[n].at.col, steps[n].button);
    AtIdle([&, n] {
      EXPECT_EQ(list.TopIndex(), steps[n].top) << "step " << n;
      EXPECT_EQ(list.ListIndex(), 1) << "step " << n;
      EXPECT_EQ(bar.Value(), steps[n].bar) << "step " << n;
      EXPECT_EQ(boxLines, steps[n].boxLines) << "step " << n;
      step(n + 1);
    });
  };
  step(0);
  form.ShowModal();
  EXPECT_EQ(Line(l.row + 1, l.col + 1, 6), "item 4") << "drawn from the new top line";
}

TEST_F(ControlsTest, TwoQuickPressesClickButtonsAndCheckBoxesTwiceButDoubleClickListsAndOptions) {
  auto& btn = form.Add<CommandButton>("cmd", 0, 0, 1, 8);
  auto& list = form.Add<ListBox>("lst", 2, 0, 5, 10);
  auto& chk = form.Add<CheckBox>("chk", 8, 0, 1, 8);
  auto& opt = form.Add<OptionButton>("opt", 9, 0, 1, 8);
  list.AddItem("one");
  list.AddItem("two");
  btn.onClick = [&] { log.push_back("button click"); };
  list.onClick = [&] { log.push_back("list click " + std::to_string(list.ListIndex())); };
  list.onDblClick = [&] { log.push_back("list dblclick"); };
  chk.onClick = [&] { log.push_back(chk.Value() ? "check on" : "check off"); };
  // Set so that its absence from the log can be seen: the second press toggles the box again
  // instead.
  chk.onDblClick = [&] { log.push_back("check dblclick"); };
  opt.onClick = [&] { log.push_back("option click"); };
  opt.onDblClick = [&] { log.push_back("option dblclick"); };
  Rect b = btn.ScreenRect(), l = list.ScreenRect(), c = chk.ScreenRect(), o = opt.ScreenRect();
  hb.DoubleClick(b.row, b.col + 2);
  hb.Click(l.row + 1, l.col + 1);
  // Item 0 is highlighted already, so this adds nothing to the log.
  hb.Click(l.row + 1, l.col + 1);  // a second, separate click
  // The first press moves the highlight to item 1 and clicks; the second raises the double click
  // alone.
  hb.DoubleClick(l.row + 2, l.col + 1);
  hb.DoubleClick(c.row, c.col + 1);
  hb.DoubleClick(o.row, o.col + 1);
  ShowUntilIdle([&] {
    EXPECT_EQ(log, (Log{"button click", "button click", "list click 0", "list click 1", "list dblclick", "check on",
                        "check off", "option click", "option dblclick"}));
  });
}

// A left-button release over the control it was pressed on clicks a label or
// a picture box; a text box, a scroll bar and a list never click on release
// (a list clicks when its highlight moves, and an empty one has none).
TEST_F(ControlsTest, AReleaseClicksLabelsAndPictureBoxes) {
  auto& lbl = form.Add<Label>("lbl", 0, 0, 1, 8);
  lbl.SetCaption("LABEL");
  auto& pic = form.Add<PictureBox>("pic", 2, 0, 4, 10);
  auto& text = form.Add<TextBox>("txt", 7, 0, 1, 8);
  auto& bar = form.Add<VScrollBar>("bar", 0, 20, 6, 1);
  auto& list = form.Add<ListBox>("lst", 8, 20, 4, 10);
  // c is copied, since the loop variable is gone by the time a click arrives.
  for (Control* c : std::vector<Control*>{&lbl, &pic, &text, &bar, &list})
    c->onClick = [&log = log, c] { log.push_back(c->Name()); };
  Rect l = lbl.ScreenRect(), p = pic.ScreenRect();
  hb.Click(l.row, l.col + 1);
  hb.Click(l.row, l.col + 1, 2);  // the right button
  hb.MouseDown(l.row, l.col + 1);
  hb.MouseUp(l.row + 1, l.col + 1);  // released elsewhere
  hb.Click(p.row + 1, p.col + 1);
  for (Control* c : std::vector<Control*>{&text, &bar, &list}) {
    Rect r = c->ScreenRect();
    // Takes the second row where there is one; the text box is one row high and is clicked on that
    // row.
    hb.Click(r.row + 1 < r.row + r.height ? r.row + 1 : r.row, r.col);
  }
  ShowUntilIdle([&] { EXPECT_EQ(log, (Log{"lbl", "pic"})); });
}

}  // namespace
}  // namespace vornix::forms::testing
