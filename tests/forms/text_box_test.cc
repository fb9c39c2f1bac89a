#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"
#include "forms_fixture.h"

namespace vornix::forms::testing {
namespace {

class TextBoxTest : public FormsTest {
 protected:
  Form form{app, "TB", 0, 0, 10, 40};
  TextBox& text = form.Add<TextBox>("txtData", 0, 0, 3, 7);
  TextBox& other = form.Add<TextBox>("other", 4, 0, 1, 7);
  std::vector<std::string> changes;
  void SetUp() override {
    form.SetBorder(BorderStyle::None);  // screen cells = form cells
    text.onChange = [this] { changes.push_back(text.Text()); };
  }
  void Run() {
    AtIdle([this] { form.Unload(); });
    form.ShowModal();
  }
};

TEST_F(TextBoxTest, KeyPressHandlerCancelsAndChangesCharacters) {
  // A hex filter: lower case becomes upper case, anything else but hex digits
  // and backspace is refused with a tone.
  text.onKeyPress = [this](int& ch) {
    if (ch >= 'a' && ch <= 'f') ch -= 32;
    bool hex = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || ch == 8;
    if (!hex) {
      ch = 0;
      app.Tone(100, 3);
    }
  };
  hb.TypeText("3f+g\b0");
  Run();
  EXPECT_EQ(text.Text(), "30");
  EXPECT_EQ(changes, (std::vector<std::string>{"3", "3F", "3", "30"}));
  EXPECT_EQ(hb.Tones(), (std::vector<std::pair<int, double>>{{100, 3}, {100, 3}}));
}

TEST_F(TextBoxTest, InsertKeyTogglesOvertypeAndTypingReplacesTheSelection) {
  text.SetText("1234");
  text.SetSelStart(1);
  hb.TypeText("9");  // insert: 19234
  hb.PressKey(key::Insert);
  hb.TypeText("8");  // overtype: 19834
  hb.PressKey(key::End);
  hb.TypeText("7");  // overtype at the end appends: 198347
  hb.PressKey(key::Home);
  hb.PressKey(key::Right, kShift);
  hb.PressKey(key::Right, kShift);
  hb.TypeText("A");  // replaces "19"
  AtIdle([this] {
    EXPECT_FALSE(app.InsertMode());
    EXPECT_EQ(text.Text(), "A8347");
    EXPECT_EQ(hb.Cursor().row, 1);
    EXPECT_EQ(hb.Cursor().col, 2);  // frame, then caret after "A"
    EXPECT_TRUE(hb.Cursor().visible);
  });
  Run();
}

TEST_F(TextBoxTest, SelectionIsShownAndDeleteRemovesIt) {
  text.SetText("3FFF");
  text.onGotFocus = [this] {
    if (!app.LeftButtonDown()) text.SelectAll();
  };
  AtIdle([this] {
    EXPECT_EQ(text.SelText(), "3FFF");
    EXPECT_EQ(ScreenLine(hb.Grid(), 1, 1, 5), "3FFF ");
    EXPECT_EQ(ColourAt(hb.Grid(), 1, 1), "70");  // selected: inverted
    EXPECT_EQ(ColourAt(hb.Grid(), 1, 5), "07");
    hb.PressKey(key::Delete);
  });
  AtIdle([this] { EXPECT_EQ(text.Text(), ""); });
  Run();
}

TEST_F(TextBoxTest, AClickPlacesTheCaretBecauseTheButtonIsDownAtGotFocus) {
  text.SetText("ABCD");
  text.onGotFocus = [this] {
    if (!app.LeftButtonDown()) text.SelectAll();
  };
  other.SetFocus();
  hb.Click(1, 3);  // inside the frame, after "AB"
  AtIdle([this] {
    EXPECT_EQ(form.ActiveControl(), &text);
    EXPECT_EQ(text.SelLength(), 0);
    EXPECT_EQ(text.SelStart(), 2);
    hb.PressKey(key::Tab, kShift);  // back by keyboard: now everything selected
    hb.PressKey(key::Tab);
  });
  AtIdle([this] { EXPECT_EQ(text.SelLength(), 4); });
  Run();
}

TEST_F(TextBoxTest, ChangeHandlerMaySetTheTextAgain) {
  // "a field whose text becomes a single blank is emptied"
  text.onChange = [this] {
    changes.push_back(text.Text());
    if (text.Text() == " ") text.SetText("");
  };
  hb.TypeText(" ");
  Run();
  EXPECT_EQ(text.Text(), "");
  EXPECT_EQ(changes, (std::vector<std::string>{" ", ""}));
}

TEST_F(TextBoxTest, KeyDownComesFirstThenTheFormKeysThenKeyPressForCharactersOnly) {
  std::vector<std::string> log;
  auto& ok = form.Add<CommandButton>("ok", 6, 0, 1, 8);
  ok.SetDefault(true);
  ok.onClick = [&] { log.push_back("ok"); };
  text.onKeyDown = [&](int& k, int shift) { log.push_back("down " + std::to_string(k) + "/" + std::to_string(shift)); };
  text.onKeyPress = [&](int& ch) { log.push_back("press " + std::to_string(ch)); };
  text.SetFocus();
  hb.TypeText("a");
  hb.PressKey(key::Left);
  hb.PressKey(key::Enter);  // the default button takes it: no key press
  hb.PressKey('Q', kAlt);   // no access letter Q: nothing, and no key press
  hb.PressKey(key::Backspace);
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{"down 65/0", "press 97", "down 37/0", "down 13/0", "ok", "down 81/4",
                                           "down 8/0", "press 8"}));
  EXPECT_EQ(text.Text(), "a");  // backspace at the start deletes nothing
}

// A key-down handler that sets the key code to 0 swallows a character key
// whole: no key press, nothing typed, no change, no click.
TEST_F(TextBoxTest, ACharacterKeySwallowedInKeyDownTypesAndPressesNothing) {
  std::vector<std::string> log;
  auto& button = form.Add<CommandButton>("cmd", 6, 0, 1, 8);
  button.onClick = [&] { log.push_back("click"); };
  text.SetText("AB");
  text.SetSelStart(1);
  changes.clear();
  auto swallow = [&](int& k, int) {
    log.push_back("down " + std::to_string(k));
    if (k == 'X' || k == key::Space) k = 0;
  };
  auto press = [&](int& ch) { log.push_back("press " + std::to_string(ch)); };
  text.onKeyDown = button.onKeyDown = swallow;
  text.onKeyPress = button.onKeyPress = press;
  text.SetFocus();
  hb.TypeText("x y");  // only the y arrives
  AtIdle([&] {
    EXPECT_EQ(text.Text(), "AyB");
    EXPECT_EQ(text.CaretPos(), 2);
    button.SetFocus();
    hb.TypeText(" x");  // Space on the button, then a letter
  });
  Run();
  EXPECT_EQ(log, (std::vector<std::string>{"down 88", "down 32", "down 89", "press 121", "down 32", "down 88"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"AyB"}));
}

}  // namespace
}  // namespace vornix::forms::testing
