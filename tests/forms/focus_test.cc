/*
 * Checks how the focus moves through a dialog by Tab, by mouse, from code and when a control is
 * hidden, and which button Enter, Space and Escape press. Tests build the dialog, queue input on
 * hb and run ShowModal; the dialog's handlers record events in its log, and the order of the
 * entries is what most checks compare. The OK and Cancel handlers unload the form, so a test has
 * to end with one of them pressed, or the backend runs out of input and throws.
 */
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

using Log = std::vector<std::string>;

// A dialog with two text boxes, a check box, a hidden panel holding a
// button, a disabled button and OK/Cancel. Every focus event is logged.
struct FocusDialog {
  // The order of the Add calls is the tab order. The handlers capture this, so the dialog must
  // stay where it was built.
  explicit FocusDialog(Application& app) : form(app, "FD", 2, 10, 16, 50) {
    form.SetCaption("Focus");
    t1 = &form.Add<TextBox>("t1", 0, 1, 1, 10);
    t2 = &form.Add<TextBox>("t2", 1, 1, 1, 10);
    chk = &form.Add<CheckBox>("chk", 2, 1, 1, 10);
    chk->SetCaption("&Check");
    panel = &form.Add<PictureBox>("panel", 3, 1, 4, 20);
    inPanel = &form.Add<CommandButton>("inPanel", 0, 0, 1, 8, panel);
    disabled = &form.Add<CommandButton>("disabled", 8, 1, 1, 8);
    disabled->SetEnabled(false);
    ok = &form.Add<CommandButton>("ok", 10, 1, 1, 8);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    cancel = &form.Add<CommandButton>("cancel", 10, 12, 1, 10);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    // The casts give the list a single element type. The disabled button is left out, so focus
    // reaching it would show only as a gap in the log.
    for (Control* c : {static_cast<Control*>(t1), static_cast<Control*>(t2), static_cast<Control*>(chk),
                       static_cast<Control*>(panel), static_cast<Control*>(inPanel), static_cast<Control*>(ok),
                       static_cast<Control*>(cancel)}) {
      c->onGotFocus = [this, c] { log.push_back("got " + c->Name()); };
      c->onLostFocus = [this, c] { log.push_back("lost " + c->Name()); };
    }
    ok->onClick = [this] {
      log.push_back("click ok");
      form.Unload();
    };
    cancel->onClick = [this] {
      log.push_back("click cancel");
      form.Unload();
    };
  }
  Form form;
  TextBox *t1, *t2;
  CheckBox* chk;
  PictureBox* panel;
  CommandButton *inPanel, *disabled, *ok, *cancel;
  Log log;
};

TEST_F(FormsTest, TabOrderSkipsDisabledAndHiddenContainersAndLostComesBeforeGot) {
  FocusDialog d(app);
  d.panel->SetVisible(false);
  hb.PressKey(key::Tab);
  hb.PressKey(key::Tab);
  hb.PressKey(key::Tab);  // past the hidden panel and its button, past the disabled one
  hb.PressKey(key::Tab, kShift);
  hb.PressKey(key::Escape);
  d.form.ShowModal();
  // Escape clicks the cancel button without moving the focus: no "lost chk" comes before the last
  // entry, and unloading adds none.
  EXPECT_EQ(d.log, (Log{"got t1", "lost t1", "got t2", "lost t2", "got chk", "lost chk", "got ok", "lost ok", "got chk",
                        "click cancel"}));
}

TEST_F(FormsTest, ContainerTakesFocusAndItsHandlerCanMoveItOn) {
  FocusDialog d(app);
  // Replaces the logging handler set by the constructor, so it has to write its own entry. That
  // entry comes before SetFocus, which raises "lost panel" and "got ok".
  d.panel->onGotFocus = [&] {
    d.log.push_back("got panel");
    d.ok->SetFocus();
  };
  d.t1->SetTabStop(false);
  d.t2->SetTabStop(false);
  d.chk->SetFocus();  // before showing: remembered, no events yet
  EXPECT_TRUE(d.log.empty());
  hb.PressKey(key::Tab);
  AtIdle([&] { EXPECT_EQ(d.form.ActiveControl(), d.ok); });
  // Queued at idle, because an Escape queued beside the Tab would close the dialog before the
  // check above had run.
  hb.WhenIdle([&] { hb.PressKey(key::Escape); });
  d.form.ShowModal();
  EXPECT_EQ(d.log, (Log{"got chk", "lost chk", "got panel", "lost panel", "got ok", "click cancel"}));
}

TEST_F(FormsTest, HidingTheFocusedControlMovesTheFocusOn) {
  FocusDialog d(app);
  d.t1->onKeyDown = [&](int& k, int) {
    // The control hides itself while it handles its own key. It still gets its lost event, and the
    // focus goes on to t2.
    if (k == key::F2) d.t1->SetVisible(false);
  };
  hb.PressKey(key::F2);
  AtIdle([&] {
    EXPECT_EQ(d.form.ActiveControl(), d.t2);
    hb.PressKey(key::Escape);
  });
  d.form.ShowModal();
  EXPECT_EQ(d.log, (Log{"got t1", "lost t1", "got t2", "click cancel"}));
}

TEST_F(FormsTest, EnterPressesDefaultOrFocusedButtonEscTheCancelButton) {
  {
    // Each block needs a new dialog, as the click that ends it unloads the form.
    FocusDialog d(app);
    hb.PressKey(key::Enter);  // focus on a text box: the default button
    d.form.ShowModal();
    EXPECT_EQ(d.log.back(), "click ok");
  }
  {
    FocusDialog d(app);
    d.cancel->SetFocus();
    hb.PressKey(key::Enter);  // a focused button presses itself
    d.form.ShowModal();
    EXPECT_EQ(d.log.back(), "click cancel");
  }
  {
    FocusDialog d(app);
    d.ok->SetFocus();
    hb.PressKey(key::Space);
    d.form.ShowModal();
    EXPECT_EQ(d.log.back(), "click ok");
  }
}

TEST_F(FormsTest, ClickingAControlFocusesItThenRaisesMouseDownAndClick) {
  FocusDialog d(app);
  d.chk->onMouseDown = [&](int button, int, int col, int row) {
    d.log.push_back("down " + std::to_string(button) + " " + std::to_string(col) + "," + std::to_string(row));
  };
  d.chk->onClick = [&] { d.log.push_back("click chk " + std::to_string(d.chk->Value())); };
  Rect r = d.chk->ScreenRect();
  // Handlers get positions counted from the control's own corner, so this arrives as column 5, row
  // 0. By the time of the click the value is already 1.
  hb.Click(r.row, r.col + 5);
  hb.PressKey(key::Escape);
  d.form.ShowModal();
  EXPECT_EQ(d.log, (Log{"got t1", "lost t1", "got chk", "down 1 5,0", "click chk 1", "click cancel"}));
}

TEST_F(FormsTest, WaitingForInputThatWasNotQueuedFailsNamingTheForm) {
  FocusDialog d(app);
  try {
    d.form.ShowModal();
    // Reached only if ShowModal returns normally. FAIL returns from the test rather than throwing,
    // so the catch below does not swallow it.
    FAIL() << "expected HeadlessInputExhausted";
  } catch (const HeadlessInputExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("FD"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vornix::forms::testing
