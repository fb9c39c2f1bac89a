/*
 * Checks how raw terminal input becomes classic key and mouse events. Key input goes into a
 * KeyDecoder one item at a time, either as a byte or as a curses key code, and finished events are
 * appended to a caller's vector. The decoder holds a started escape sequence between Feed calls,
 * so a test that ends on an escape must call Flush to get its event. DecodeEscapeSequence and
 * DecodeKeyName are tested without a decoder, on whole strings. MouseDecoder also keeps state, the
 * held button, so the order of calls within a mouse test matters.
 */
#include "forms/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornix::forms {
namespace {

// Builds an expected key event. The type keeps the InputEvent default, so SameKey against it also
// checks that the decoder left the type alone.
InputEvent K(int keyCode, int shift, char32_t ch) {
  InputEvent e;
  e.keyCode = keyCode;
  e.shift = shift;
  e.ch = ch;
  return e;
}

// Compares the key fields and the type; button, row and col are not looked at, so the mouse tests
// check those one by one.
bool SameKey(const InputEvent& a, const InputEvent& b) {
  return a.type == b.type && a.keyCode == b.keyCode && a.shift == b.shift && a.ch == b.ch;
}

// Prints codes as numbers for failure messages: a lower-case a typed without modifiers shows as
// {65 s0 c97}.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    s += "{" + std::to_string(e.keyCode) + " s" + std::to_string(e.shift) + " c" + std::to_string(e.ch) + "} ";
  }
  return s;
}

// Feeds bytes as curses would hand them over for sequences it does not know,
// then lets the escape delay run out.
std::vector<InputEvent> DecodeBytes(const std::string& bytes, bool metaBitIsAlt = false) {
  KeyDecoder d(metaBitIsAlt);
  std::vector<InputEvent> out;
  // The loop variable is unsigned so that bytes from 0x80 up stay positive; with a signed char,
  // 0xe6 would reach Feed as -26.
  for (unsigned char c : bytes) d.Feed({false, c}, out);
  d.Flush(out);
  return out;
}

// The name becomes the test's suffix, so it must be unique in the table and use only letters,
// digits and underscores.
struct ByteCase {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

class ByteSequences : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ByteSequences, DecodeToClassicKeys) {
  const ByteCase& c = GetParam();
  const auto got = DecodeBytes(c.bytes);
  // Stops here on a count mismatch, since the loop below indexes expected by the position in got.
  ASSERT_EQ(got.size(), c.expected.size()) << Describe(got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameKey(got[i], c.expected[i])) << "event " << i << ": " << Describe(got);
  }
}

// Letters carry the capital as key code and the typed character in ch. In the CSI sequences the
// modifier parameter is one plus a sum of shift 1, alt 2 and ctrl 4: in 24;6 the 6 gives 5, ctrl
// and shift; in 27;7;120 the 7 gives 6, alt and ctrl, on character 120, x. The alt_digit literal
// is split because a 3 written straight after \x1b would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteSequences,
    ::testing::Values(
        ByteCase{"lower_letter", "a", {K('A', 0, 'a')}}, ByteCase{"capital_letter", "Q", {K('Q', kShift, 'Q')}},
        ByteCase{"digit", "7", {K('7', 0, '7')}}, ByteCase{"shifted_digit", "!", {K('1', kShift, '!')}},
        ByteCase{"punctuation", "-+.", {K(189, 0, '-'), K(187, kShift, '+'), K(190, 0, '.')}},
        ByteCase{"space", " ", {K(key::Space, 0, ' ')}},
        ByteCase{"tab_and_enter", "\t\r", {K(key::Tab, 0, 9), K(key::Enter, 0, 13)}},
        ByteCase{"backspace_both_forms", std::string("\x7f\x08"), {K(key::Backspace, 0, 8), K(key::Backspace, 0, 8)}},
        ByteCase{"ctrl_letters_raw_mode",
                 "\x03\x13\x11\x04",
                 {K('C', kCtrl, 3), K('S', kCtrl, 19), K('Q', kCtrl, 17), K('D', kCtrl, 4)}},
        ByteCase{"ctrl_j_is_not_enter", "\n", {K('J', kCtrl, 10)}},
        ByteCase{"lone_escape", "\x1b", {K(key::Escape, 0, 27)}},
        ByteCase{"two_escapes", "\x1b\x1b", {K(key::Escape, 0, 27), K(key::Escape, 0, 27)}},
        ByteCase{"alt_letter", "\x1bx", {K('X', kAlt, 0)}},
        ByteCase{"alt_shift_letter", "\x1bX", {K('X', kAlt | kShift, 0)}},
        ByteCase{"alt_digit",
                 "\x1b"
                 "3",
                 {K('3', kAlt, 0)}},
        ByteCase{"alt_punctuation_keeps_char", "\x1b+", {K(187, kAlt | kShift, '+')}},
        ByteCase{"alt_bracket_cut_short", "\x1b[", {K(219, kAlt, '[')}},
        ByteCase{"alt_ctrl_letter", "\x1b\x01", {K('A', kCtrl | kAlt, 0)}},
        ByteCase{"f1_ss3", "\x1bOP", {K(key::F1, 0, 0)}}, ByteCase{"f5", "\x1b[15~", {K(key::F5, 0, 0)}},
        ByteCase{"f11_f12", "\x1b[23~\x1b[24~", {K(key::F11, 0, 0), K(key::F12, 0, 0)}},
        ByteCase{"alt_f5_f6_f8",
                 "\x1b[15;3~\x1b[17;3~\x1b[19;3~",
                 {K(key::F5, kAlt, 0), K(key::F6, kAlt, 0), K(key::F8, kAlt, 0)}},
        ByteCase{"alt_f1_csi", "\x1b[1;3P", {K(key::F1, kAlt, 0)}},
        ByteCase{"esc_prefix_before_sequence", "\x1b\x1b[15~", {K(key::Escape, 0, 27), K(key::F5, 0, 0)}},
        ByteCase{"ctrl_shift_f12", "\x1b[24;6~", {K(key::F12, kCtrl | kShift, 0)}},
        ByteCase{"arrows_both_modes",
                 "\x1b[A\x1bOB\x1b[C\x1b[D",
                 {K(key::Up, 0, 0), K(key::Down, 0, 0), K(key::Right, 0, 0), K(key::Left, 0, 0)}},
        ByteCase{"ctrl_left", "\x1b[1;5D", {K(key::Left, kCtrl, 0)}},
        ByteCase{"editing_keys",
                 "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[F",
                 {K(key::Insert, 0, 0), K(key::Delete, 0, 0), K(key::PageUp, 0, 0), K(key::PageDown, 0, 0),
                  K(key::Home, 0, 0), K(key::End, 0, 0)}},
        ByteCase{"shift_tab", "\x1b[Z", {K(key::Tab, kShift, 0)}},
        ByteCase{
            "modify_other_keys_ctrl_i_and_m", "\x1b[27;5;105~\x1b[27;5;109~", {K('I', kCtrl, 9), K('M', kCtrl, 13)}},
        ByteCase{"modify_other_keys_plain_tab_enter",
                 "\x1b[27;2;9~\x1b[27;5;13~",
                 {K(key::Tab, kShift, 9), K(key::Enter, kCtrl, 0)}},
        ByteCase{"modify_other_keys_alt_ctrl", "\x1b[27;7;120~", {K('X', kCtrl | kAlt, 0)}},
        ByteCase{"csi_u_ctrl_i", "\x1b[105;5u", {K('I', kCtrl, 9)}},
        ByteCase{"unknown_sequence_dropped_then_key", "\x1b[99;9zq", {K('Q', 0, 'q')}},
        ByteCase{"mouse_report_is_not_a_key", "\x1b[<0;5;3Mz", {K('Z', 0, 'z')}},
        ByteCase{"overlong_sequence_dropped", "\x1b[" + std::string(40, '1') + "~a", {K('A', 0, 'a')}}),
    [](const ::testing::TestParamInfo<ByteCase>& test) { return std::string(test.param.name); });

TEST(KeyDecoder, FlushOnlyResolvesAPendingEscape) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed({false, 27}, out);
  EXPECT_TRUE(d.Pending());
  // A lone escape byte may still start a sequence, so nothing comes out until Flush.
  EXPECT_TRUE(out.empty());
  d.Flush(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(SameKey(out[0], K(key::Escape, 0, 27)));
  EXPECT_FALSE(d.Pending());
  // With nothing pending, a second Flush must not repeat the Escape.
  d.Flush(out);
  EXPECT_EQ(out.size(), 1u);
}

TEST(KeyDecoder, MetaBitIsAltOnlyWhenAsked) {
  // 0xe6 without its top bit is 0x66, the letter f, so it decodes as Alt+F; without the option the
  // byte stands for the character U+00E6.
  auto alt = DecodeBytes("\xe6", true);
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_TRUE(SameKey(alt[0], K('F', kAlt, 0)));
  auto plain = DecodeBytes("\xe6", false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].ch, U'\u00e6');
  EXPECT_EQ(plain[0].shift, 0);
}

struct CodeCase {
  int code;
  InputEvent expected;
};

TEST(KeyDecoder, CursesKeyCodes) {
  // The default numbering runs in blocks of twelve: 17 is 12 + 5, Shift+F5; 29 is 24 + 5, Ctrl+F5;
  // 53 is 48 + 5, Alt+F5; 61 is 60 + 1, Alt+Shift+F1.
  const std::vector<CodeCase> cases = {
      // clang-format off
      {KEY_F(5), K(key::F5, 0, 0)},         {KEY_F(12), K(key::F12, 0, 0)},
      {KEY_F(17), K(key::F5, kShift, 0)},   {KEY_F(29), K(key::F5, kCtrl, 0)},
      {KEY_F(53), K(key::F5, kAlt, 0)},     {KEY_F(54), K(key::F6, kAlt, 0)},
      {KEY_F(56), K(key::F8, kAlt, 0)},     {KEY_F(61), K(key::F1, kAlt | kShift, 0)},
      {KEY_BTAB, K(key::Tab, kShift, 0)},   {KEY_UP, K(key::Up, 0, 0)},
      {KEY_NPAGE, K(key::PageDown, 0, 0)},  {KEY_PPAGE, K(key::PageUp, 0, 0)},
      {KEY_IC, K(key::Insert, 0, 0)},       {KEY_DC, K(key::Delete, 0, 0)},
      {KEY_BACKSPACE, K(key::Backspace, 0, 8)}, {KEY_ENTER, K(key::Enter, 0, 13)},
      {KEY_SLEFT, K(key::Left, kShift, 0)}, {KEY_SR, K(key::Up, kShift, 0)},
      // clang-format on
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.Feed({true, c.code}, out);
    ASSERT_EQ(out.size(), 1u) << "code " << c.code;
    EXPECT_TRUE(SameKey(out[0], c.expected)) << "code " << c.code << ": " << Describe(out);
  }
}

TEST(KeyDecoder, EscapeBeforeAKeyCodeAddsAlt) {
  // Terminals that send Alt as an ESC prefix to a whole function-key sequence.
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed({false, 27}, out);
  // The pending escape is absorbed as Alt and gives no event of its own, unlike the byte table's
  // escape before a spelled-out F5, which yields Escape and then F5.
  d.Feed({true, KEY_F(6)}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(SameKey(out[0], K(key::F6, kAlt, 0)));
}

TEST(KeyDecoder, TerminalDescriptionWinsOverTheDefaultNumbering) {
  // Not every terminal numbers its shifted function keys like xterm.
  KeyDecoder d;
  // By the default blocks 13 would be Shift+F1, so getting F3 shows that the entry set here takes
  // precedence.
  d.SetKeyCode(KEY_F(13), K(key::F3, kShift, 0));
  std::vector<InputEvent> out;
  d.Feed({true, KEY_F(13)}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(SameKey(out[0], K(key::F3, kShift, 0)));
}

TEST(KeyDecoder, KeyCodeCutsASequenceShort) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.Feed({false, 27}, out);
  d.Feed({false, '['}, out);
  d.Feed({false, '1'}, out);
  // The unfinished bytes are dropped, not replayed as keys, and the escape that began them no
  // longer counts as Alt.
  d.Feed({true, KEY_UP}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(SameKey(out[0], K(key::Up, 0, 0)));
  EXPECT_FALSE(d.Pending());
}

TEST(EscapeSequences, TerminfoFunctionKeyStrings) {
  // What SetUpKeys reads from xterm's entry.
  EXPECT_TRUE(SameKey(*DecodeEscapeSequence("\x1b[15;3~"), K(key::F5, kAlt, 0)));
  EXPECT_TRUE(SameKey(*DecodeEscapeSequence("\x1bOS"), K(key::F4, 0, 0)));
  EXPECT_TRUE(SameKey(*DecodeEscapeSequence("\x1b[1;2P"), K(key::F1, kShift, 0)));
  EXPECT_FALSE(DecodeEscapeSequence("\x1b[25~"));  // F13 on some terminals: no classic key
  EXPECT_FALSE(DecodeEscapeSequence("\x1b[[A"));
  EXPECT_FALSE(DecodeEscapeSequence("x"));
  // The 27 form needs a third parameter naming the character; with the modifier alone there is no
  // key.
  EXPECT_FALSE(DecodeEscapeSequence("\x1b[27;5~"));
}

TEST(EscapeSequences, ExtendedKeyNames) {
  // The trailing digit is the same modifier parameter as in the sequences, so 5 is Ctrl and 6 is
  // Ctrl+Shift; a name without a digit, such as kDN, means Shift.
  EXPECT_TRUE(SameKey(*DecodeKeyName("kUP5"), K(key::Up, kCtrl, 0)));
  EXPECT_TRUE(SameKey(*DecodeKeyName("kDC3"), K(key::Delete, kAlt, 0)));
  EXPECT_TRUE(SameKey(*DecodeKeyName("kNXT6"), K(key::PageDown, kCtrl | kShift, 0)));
  EXPECT_TRUE(SameKey(*DecodeKeyName("kDN"), K(key::Down, kShift, 0)));
  EXPECT_FALSE(DecodeKeyName("kUP9"));
  EXPECT_FALSE(DecodeKeyName("kxIN"));
}

TEST(MouseDecoder, PressDragRelease) {
  MouseDecoder m;
  auto down = m.Decode(3, 10, BUTTON1_PRESSED);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, InputEvent::Type::MouseDown);
  EXPECT_EQ(down[0].button, 1);
  EXPECT_EQ(down[0].row, 3);
  EXPECT_EQ(down[0].col, 10);
  EXPECT_EQ(m.HeldButton(), 1);

  // The motion mask names no button; the 1 expected below comes from the press remembered by the
  // decoder.
  auto move = m.Decode(4, 12, REPORT_MOUSE_POSITION);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].type, InputEvent::Type::MouseMove);
  EXPECT_EQ(move[0].button, 1);
  EXPECT_EQ(move[0].col, 12);

  auto up = m.Decode(4, 12, BUTTON1_RELEASED);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, InputEvent::Type::MouseUp);
  EXPECT_EQ(m.HeldButton(), 0);

  EXPECT_TRUE(m.Decode(5, 5, REPORT_MOUSE_POSITION).empty()) << "motion without a button is not reported";
}

TEST(MouseDecoder, ButtonNumbersAndClicks) {
  MouseDecoder m;
  auto right = m.Decode(0, 0, BUTTON3_PRESSED);
  ASSERT_EQ(right.size(), 1u);
  // Curses counts the middle button as 2 and the right as 3; events use 2 for right and 3 for
  // middle.
  EXPECT_EQ(right[0].button, 2);
  auto middle = m.Decode(0, 0, BUTTON2_RELEASED);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].button, 3);
  // Curses can merge a quick press and release into one click, which must come apart again into a
  // down and an up, in that order.
  auto click = m.Decode(1, 1, BUTTON1_CLICKED);
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].type, InputEvent::Type::MouseDown);
  EXPECT_EQ(click[1].type, InputEvent::Type::MouseUp);
}

TEST(MouseDecoder, TheWheelIsButtonsFourAndFiveWithoutARelease) {
  MouseDecoder m;
  // Button 1 is held first so that the loop can show wheel events leave it alone.
  m.Decode(0, 0, BUTTON1_PRESSED);
  for (const auto& [mask, button] : {std::pair{BUTTON4_PRESSED, 4}, std::pair{BUTTON5_PRESSED, 5}}) {
    auto wheel = m.Decode(7, 9, static_cast<unsigned long>(mask));
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].type, InputEvent::Type::Wheel);
    EXPECT_EQ(wheel[0].button, button);
    EXPECT_EQ(wheel[0].row, 7);
    EXPECT_EQ(wheel[0].col, 9);
    EXPECT_EQ(m.HeldButton(), 1) << "the held button stays held";
  }
}

}  // namespace
}  // namespace vornix::forms
