// The example of forms/application.h, as written there, driven through the headless
// backend: if this breaks, update the example too.
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

// The handlers capture this, so a prompt must stay where it was built while its form can run. The
// caller reads accepted and text once ShowModal has returned.
struct NamePrompt {
  explicit NamePrompt(Application& app) : form(app, "NP", 6, 17, 10, 46) {
    form.SetCaption(" Name ");
    form.SetColours(7, 1);
    auto& lbl = form.Add<Label>("Label1", 1, 2, 1, 6);
    lbl.SetCaption("&Name:");
    text = &form.Add<TextBox>("Text1", 0, 9, 3, 30);
    text->SetText("*.HEX");
    // With everything selected on entry, the first letter typed replaces "*.HEX".
    text->onGotFocus = [this] { text->SelectAll(); };
    text->onKeyPress = [](int& ch) {
      // Setting ch to 0 drops the key, so "my blink" arrives as "myblink".
      if (ch == ' ') ch = 0;
    };
    auto& ok = form.Add<CommandButton>("cmdOK", 4, 9, 3, 10);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    ok.onClick = [this] {
      accepted = true;
      form.Unload();
    };
    auto& cancel = form.Add<CommandButton>("cmdCancel", 4, 22, 3, 10);
    cancel.SetCaption("CANCEL");
    cancel.SetCancel(true);
    cancel.onClick = [this] { form.Unload(); };
  }
  Form form;
  TextBox* text = nullptr;
  bool accepted = false;
};

TEST_F(FormsTest, TheHeaderExampleRunsAsDocumented) {
  {
    // The client area starts at 7,18, one cell in from the form's 6,17. The OK button at 4,9 is
    // therefore at 11,27, the cell whose colour is read.
    NamePrompt np(app);
    hb.TypeText("my blink");  // the blank is refused
    AtIdle([&] {
      EXPECT_EQ(Line(6, 17, 46), "╔═══════════════════ Name ═══════════════════╗") << Dump();
      EXPECT_EQ(Line(7, 18, 40), "         ┌────────────────────────────┐ ");
      EXPECT_EQ(Line(8, 18, 40), "  Name:  │myblink                     │ ");
      EXPECT_EQ(Line(11, 18, 24), "         ┌────────┐   ┌─");
      EXPECT_EQ(Line(12, 18, 32), "         │   OK   │   │ CANCEL │");
      EXPECT_EQ(ColourAt(hb.Grid(), 11, 27), "F7");  // the default button's bright frame
      hb.PressKey(key::Enter);
    });
    np.form.ShowModal();
    EXPECT_TRUE(np.accepted);
    EXPECT_EQ(np.text->Text(), "myblink");
  }
  {
    // Escape presses the cancel button, whose handler unloads without setting accepted.
    NamePrompt np(app);
    hb.PressKey(key::Escape);
    np.form.ShowModal();
    EXPECT_FALSE(np.accepted);
    EXPECT_EQ(np.text->Text(), "*.HEX");
  }
}

}  // namespace
}  // namespace vornix::forms::testing
