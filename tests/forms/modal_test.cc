/*
 * Runs modal forms, timers and the desktop on the headless backend, mostly by queuing keys first
 * and then entering ShowModal. Each ShowModal runs its own loop, often inside a click handler of
 * the form below, and the loop on top takes the next queued key. Idle checks run in the order
 * queued, one for each wait, and usually press the key that lets the test go on. Where a log is
 * kept, it proves the order in which loads, unloads and returns happened.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

using Log = std::vector<std::string>;

// A dialog with one OK button (default and cancel) that unloads it.
struct OkDialog {
  // The handlers capture this, so an OkDialog must stay at one address; tests keep it as a local
  // or behind a unique_ptr. The Log must outlive it, since only its address is kept.
  OkDialog(Application& app, std::string name, int top, Log& events) : form(app, name, top, 10, 8, 30), log(&events) {
    form.SetCaption(" " + name + " ");
    ok = &form.Add<CommandButton>("cmdOK", 3, 10, 1, 8);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetCancel(true);
    ok->onClick = [this] { form.Unload(); };
    form.onLoad = [this] { this->log->push_back("load " + form.Name()); };
    form.onUnload = [this] { this->log->push_back("unload " + form.Name()); };
  }
  Form form;
  Log* log;
  CommandButton* ok;
};

TEST_F(FormsTest, ModalFormsNestTwoDeepAndOnlyTheTopTakesInput) {
  Log log;
  // The tops 2, 6 and 10 keep the title rows apart, so that the title of A can still be found
  // while C is open.
  OkDialog outer(app, "A", 2, log), middle(app, "B", 6, log), inner(app, "C", 10, log);
  outer.form.Add<CommandButton>("cmdMore", 3, 20, 1, 8).onClick = [&] { middle.form.ShowModal(); };
  middle.form.Add<CommandButton>("cmdMore", 3, 20, 1, 8).onClick = [&] {
    inner.form.ShowModal();
    log.push_back("inner returned");
  };
  // Enter clicks the focused button ahead of the default one. Without these two lines the focus
  // would stay on cmdOK, added first, and Enter would close the form instead of opening the next.
  outer.form.Find("cmdMore")->SetFocus();
  middle.form.Find("cmdMore")->SetFocus();
  hb.PressKey(key::Enter);  // outer: opens B
  hb.PressKey(key::Enter);  // B: opens C
  AtIdle([&] {
    EXPECT_EQ(app.ActiveForm(), &inner.form);
    // Every shown form is drawn, the top one last, its title in the active colour.
    auto [r1, c1] = FindText(hb.Grid(), " A ");
    auto [r3, c3] = FindText(hb.Grid(), " C ");
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(r3, 10);
    // Colours read as text digit, then background digit: both titles are on 5, with text F when
    // inactive and 1 when active. The + 1 steps over the blank before the letter.
    EXPECT_EQ(ColourAt(hb.Grid(), r1, c1 + 1), "F5");
    EXPECT_EQ(ColourAt(hb.Grid(), r3, c3 + 1), "15");
    hb.PressKey(key::Escape);  // closes C only
  });
  AtIdle([&] {
    EXPECT_EQ(app.ActiveForm(), &middle.form);
    // The click handler of B went on after the loop of C ended, and only then did B wait for input
    // again.
    EXPECT_EQ(log.back(), "inner returned");
    hb.PressKey(key::Escape);  // B
  });
  AtIdle([&] {
    EXPECT_EQ(app.ActiveForm(), &outer.form);
    hb.PressKey(key::Escape);  // A
  });
  outer.form.ShowModal();
  EXPECT_EQ(log, (Log{"load A", "load B", "load C", "unload C", "inner returned", "unload B", "unload A"}));
  EXPECT_EQ(app.ActiveForm(), nullptr);
}

TEST_F(FormsTest, AFormShownModallyThenHiddenReturnsAndStaysLoaded) {
  Log log;
  OkDialog de(app, "DE", 2, log);
  // Replaces the unloading handler: hiding also ends the modal loop but keeps the form loaded.
  de.ok->onClick = [&] { de.form.Hide(); };
  de.form.Load();
  hb.PressKey(key::Enter);
  de.form.ShowModal();
  EXPECT_TRUE(de.form.Loaded());
  EXPECT_FALSE(de.form.Shown());
  hb.PressKey(key::Enter);
  de.form.ShowModal();  // shown again without a second load
  EXPECT_EQ(log, (Log{"load DE"}));
}

TEST_F(FormsTest, UnloadingInsideAHandlerIsSafeAndTheRestOfTheKeysGoToTheOwner) {
  Log log;
  OkDialog main(app, "MF", 0, log);
  auto dialog = std::make_unique<OkDialog>(app, "FI", 5, log);
  auto& text = dialog->form.Add<TextBox>("txtStart", 1, 1, 1, 6);
  // The handler runs three loops deep: main, the dialog, then the message box, which takes the
  // last queued Enter. Neither ShowModal can return until this handler does, which is why "dialog
  // returned" is logged after both unloads. Setting ch to 0 keeps the q out of the text box.
  text.onKeyPress = [&](int& ch) {
    if (ch == 'q') {
      // Unload the dialog and its owner from inside a key handler, then
      // show a message box: all of it must unwind cleanly.
      dialog->form.Unload();
      main.form.Unload();
      app.MessageBox("closing");
      ch = 0;
    }
  };
  main.ok->onClick = [&] {
    dialog->form.ShowModal();
    log.push_back("dialog returned");
  };
  // Gives the text box the focus so that the q reaches it. This replaces the logging handler, so
  // the expected log has no "load FI".
  dialog->form.onLoad = [&] { text.SetFocus(); };
  hb.PressKey(key::Enter);  // opens FI
  hb.TypeText("q");
  hb.PressKey(key::Enter);  // the message box's OK
  main.form.ShowModal();
  EXPECT_EQ(log, (Log{"load MF", "unload FI", "unload MF", "dialog returned"}));
  EXPECT_EQ(text.Text(), "");
}

TEST_F(FormsTest, DestroyingAFormInsideItsOwnerHandlerLeavesNoDanglingFocus) {
  Log log;
  OkDialog main(app, "MF", 0, log);
  main.ok->onClick = [&] {
    auto temp = std::make_unique<OkDialog>(app, "TMP", 5, log);
    // The Enter queued before the main form was shown has been used to get here; this one clicks
    // OK in the temporary dialog.
    hb.PressKey(key::Enter);
    temp->form.ShowModal();
    // The form and its controls are destroyed while the loop of the main form is still on the
    // stack, so that loop must not return to a control of the dead form.
    temp.reset();  // gone while the owner's handler still runs
    main.form.Unload();
  };
  hb.PressKey(key::Enter);
  main.form.ShowModal();
  EXPECT_EQ(log, (Log{"load MF", "load TMP", "unload TMP", "unload MF"}));
}

TEST_F(FormsTest, TimersTickOnTheVirtualClock) {
  Form splash(app, "LD", 1, 12, 22, 55);
  auto& timer = splash.Add<Timer>("Timer1", 0, 0, 0, 0);
  auto start = hb.Now();
  int ticks = 0;
  timer.SetInterval(4000);
  timer.onTimer = [&] {
    ++ticks;
    // The clock is virtual, so the tick comes at exactly 4000 ms and can be compared for equality.
    EXPECT_EQ(hb.Now() - start, std::chrono::milliseconds(4000));
    splash.Unload();
  };
  splash.ShowModal();
  EXPECT_EQ(ticks, 1);

  // A disabled timer does not tick; enabling restarts the count; a key ends
  // a pause early.
  Form f(app, "F", 0, 0, 10, 10);
  auto& t = f.Add<Timer>("Timer1", 0, 0, 0, 0);
  t.SetInterval(250);
  t.SetEnabled(false);
  std::vector<long long> at;
  auto t0 = hb.Now();
  t.onTimer = [&] {
    at.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(hb.Now() - t0).count());
    if (at.size() == 3) f.Unload();
  };
  f.Load();
  EXPECT_FALSE(app.Pause());  // one second, nothing queued: runs out
  EXPECT_EQ(hb.Now() - t0, std::chrono::milliseconds(1000));
  t.SetEnabled(true);
  hb.PressKey(key::Space);
  auto p0 = hb.Now();
  EXPECT_TRUE(app.Pause());
  // The queued key ends the pause before the clock moves at all.
  EXPECT_EQ(hb.Now(), p0);
  f.ShowModal();
  // The timer was enabled at 1000 ms, so the ticks come at 1000 + 250, + 500 and + 750. Had the
  // disabled time counted, the first would have come sooner.
  EXPECT_EQ(at, (std::vector<long long>{1250, 1500, 1750}));
}

TEST_F(FormsTest, ALoopWaitingOnATimerThatNeverEndsItFailsInsteadOfHanging) {
  Form f(app, "F", 0, 0, 10, 10);
  auto& t = f.Add<Timer>("Timer1", 0, 0, 0, 0);
  t.SetInterval(100);
  // The timer has no handler, so its ticks keep waking the loop but nothing unloads the form. The
  // limit of five virtual seconds turns that endless wait into an exception.
  hb.SetIdleLimit(std::chrono::seconds(5));
  EXPECT_THROW(f.ShowModal(), HeadlessInputExhausted);
}

TEST_F(FormsTest, ColourRolesAndTheDesktop) {
  Form f(app, "F", 5, 5, 5, 20);
  f.SetCaption("Roles");
  f.Add<TextBox>("t", 0, 0, 1, 5);
  AtIdle([&] {
    EXPECT_EQ(Line(0, 0, 3), "░░░");
    EXPECT_EQ(ColourAt(hb.Grid(), 0, 0), "71");
    // The shell's settings: a blank fill, 7 on 0.
    app.Colours().desktopFill = U' ';
    app.Colours().desktopText = 7;
    app.Colours().desktopBackground = 0;
    app.Colours().activeTitleBarText = 14;
    app.Colours().titleBarBackground = 4;
  });
  AtIdle([&] {
    EXPECT_EQ(Line(0, 0, 3), "   ");
    EXPECT_EQ(ColourAt(hb.Grid(), 0, 0), "70");
    auto [r, c] = FindText(hb.Grid(), "Roles");
    // Colour numbers show as hex digits: text 14 is E, on background 4. No Refresh is called, so
    // the loop itself must redraw with the changed settings before its next wait.
    EXPECT_EQ(ColourAt(hb.Grid(), r, c), "E4");
    f.Unload();
  });
  f.ShowModal();
}

TEST_F(FormsTest, FindLooksUpControlsByNameCaseBlind) {
  Form f(app, "MF", 0, 0, 25, 80);
  auto& id = f.Add<Label>("lblID", 1, 24, 1, 8);
  f.AddMenu("mnuFile", "&File").Add("mnuNew", "&New");
  EXPECT_EQ(f.Find("LBLID"), &id);
  EXPECT_EQ(f.Find("nothing"), nullptr);
  // FindMenu must reach items below a title, not just titles. The ASSERT stops the test before the
  // next line would dereference null.
  ASSERT_NE(f.FindMenu("MNUNEW"), nullptr);
  EXPECT_EQ(f.FindMenu("MNUNEW")->Caption(), "&New");
}

}  // namespace
}  // namespace vornix::forms::testing

namespace vornix::forms::testing {
namespace {

TEST_F(FormsTest, SuspendShowsTheShellColoursFirstAndResumeRedraws) {
  Form mf(app, "MF", 0, 0, 25, 80);
  mf.SetBorder(BorderStyle::None);
  auto& btn = mf.Add<CommandButton>("cmdShell", 5, 5, 1, 10);
  btn.onClick = [&] {
    app.Colours().desktopFill = U' ';
    app.Colours().desktopText = 7;
    app.Colours().desktopBackground = 0;
    // The form covers the whole screen, so it must be hidden for the desktop to show in row 0.
    // Hiding also lets the ShowModal below return once this handler ends.
    mf.Hide();
    app.Suspend();
    EXPECT_EQ(hb.Suspends(), 1);
    EXPECT_EQ(ScreenLine(hb.Grid(), 0), std::string(80, ' '));
    EXPECT_EQ(ColourAt(hb.Grid(), 0, 0), "70");
    // Counted after Suspend, which may draw too, so that the difference is the single redraw of
    // Resume.
    int presents = hb.Presents();
    app.Resume();
    EXPECT_EQ(hb.Presents(), presents + 1);
  };
  hb.PressKey(key::Enter);
  mf.ShowModal();
}

}  // namespace
}  // namespace vornix::forms::testing

namespace vornix::forms::testing {
namespace {

TEST_F(FormsTest, AnErrorLeavingADialogHandlerHidesTheDialogForTheTrapAbove) {
  Form mf(app, "MF", 0, 0, 25, 80);
  Form mb(app, "MB", 1, 8, 22, 62);
  auto& open = mf.Add<CommandButton>("cmdOpen", 0, 0, 1, 10);
  auto& ok = mb.Add<CommandButton>("Command1", 0, 0, 1, 10);
  // The exception leaves through the modal loop of MB and comes out of its ShowModal, inside the
  // click handler of MF.
  ok.onClick = [] { throw std::runtime_error("Path not found"); };
  std::string trapped;
  open.onClick = [&] {
    try {
      mb.ShowModal();
    } catch (const std::runtime_error& e) {
      trapped = e.what();
      EXPECT_EQ(app.ActiveForm(), &mf);
      EXPECT_TRUE(mb.Loaded());
      // The error only hid the dialog, so the handler that catches it has to unload it.
      mb.Unload();
    }
  };
  hb.PressKey(key::Enter);  // MF: open MB
  hb.PressKey(key::Enter);  // MB: OK throws
  // Shows that the loop of MF still runs after an error was caught inside one of its handlers.
  AtIdle([&] {
    EXPECT_EQ(app.ActiveForm(), &mf);
    mf.Unload();
  });
  mf.ShowModal();
  EXPECT_EQ(trapped, "Path not found");
  EXPECT_FALSE(mb.Loaded());
}

}  // namespace
}  // namespace vornix::forms::testing
