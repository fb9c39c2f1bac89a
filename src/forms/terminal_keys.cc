/*
 * Decodes characters, escape sequences, curses key codes and mouse reports into InputEvent values.
 * The free functions keep no state: CharacterKey gives a character its key, WithAlt adds Alt, and
 * DecodeEscapeSequence takes a complete sequence apart. KeyDecoder builds on them as a state
 * machine: Feed takes one token at a time and gathers a sequence in buffer_ until its final byte.
 * An ESC alone cannot be told from the start of a sequence, so the caller must call Flush once the
 * escape delay has passed. MouseDecoder remembers the held button from one report to the next.
 */
#include "forms/terminal_keys.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/ascii.h"

namespace vornix::forms {
namespace {

InputEvent Key(int keyCode, int shift = 0, char32_t ch = 0) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.keyCode = keyCode;
  e.shift = shift;
  e.ch = ch;
  return e;
}

// One key of the layout with both characters it types, so that either character leads to the same
// key code and only kShift tells them apart.
struct Punctuation {
  char plain;
  char shifted;
  int keyCode;
};

// US layout: the classic virtual key codes of the punctuation keys.
constexpr std::array<Punctuation, 11> kPunctuation = {{
    {';', ':', 186},
    {'=', '+', 187},
    {',', '<', 188},
    {'-', '_', 189},
    {'.', '>', 190},
    {'/', '?', 191},
    {'`', '~', 192},
    {'[', '{', 219},
    {'\\', '|', 220},
    {']', '}', 221},
    {'\'', '"', 222},
}};

constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";  // index = digit

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
int ShiftFromModifier(int m) {
  // Values 0 and 1 both mean no modifiers. Otherwise the bits are the value less one: 6 gives bits
  // 5, which is Shift and Ctrl; 9 gives bits 8, Meta, which counts as Alt.
  if (m < 2) return 0;
  const int bits = m - 1;
  int shift = 0;
  if (bits & 1) shift |= kShift;
  if (bits & (2 | 8)) shift |= kAlt;
  if (bits & 4) shift |= kCtrl;
  return shift;
}

// The function key for an F-key position 1..12.
int FunctionKey(int n) { return key::F1 + n - 1; }

// CSI n ~ numbers of the editing and function keys.
std::optional<int> TildeKey(int n) {
  // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 is F5, 17 is F6,
  // 21 is F10 and 23 is F11.
  switch (n) {
    // clang-format off
    case 1: case 7: return key::Home;
    case 2: return key::Insert;
    case 3: return key::Delete;
    case 4: case 8: return key::End;
    case 5: return key::PageUp;
    case 6: return key::PageDown;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11);
    case 23: case 24: return FunctionKey(n - 12);
    default: return std::nullopt;
      // clang-format on
  }
}

// Final letters shared by CSI and SS3 sequences.
std::optional<int> LetterKey(char c) {
  switch (c) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: return std::nullopt;
  }
}

// A character reported together with its modifiers (modifyOtherKeys).
InputEvent ModifiedCharacter(char32_t code, int mods) {
  InputEvent e = CharacterKey(code);
  // These codes are keys in their own right, so they must not go through the Ctrl mapping below.
  // CharacterKey gives them no modifiers, so the reported ones are simply set: code 9 with Ctrl is
  // Ctrl+Tab and types nothing, while Shift+Enter keeps its 13.
  if (code == 9 || code == 13 || code == 27 || code == 8 || code == 127) {
    e.shift = mods;
    if (mods & (kCtrl | kAlt)) e.ch = 0;
    return e;
  }
  if (mods & kShift) e.shift |= kShift;
  if (mods & kCtrl) {
    e.shift |= kCtrl;
    // Ctrl with a letter yields the control character a plain terminal would send: 'c' is 99, and
    // 99 - 97 + 1 = 3, the same character that CharacterKey(3) carries.
    if (code >= 'a' && code <= 'z') {
      e.ch = code - 'a' + 1;
    } else if (code >= 'A' && code <= 'Z') {
      e.ch = code - 'A' + 1;
    } else if (code >= '[' && code <= '_') {
      e.ch = code - '@';
    } else {
      e.ch = 0;
    }
  }
  // Alt comes last because WithAlt looks at the final character: a control character set above is
  // cleared again, so Ctrl+Alt+letter types nothing.
  if (mods & kAlt) return WithAlt(e);
  return e;
}

// Splits "1;5" into {1, 5}. An empty field counts as 0, so "5;;7" gives {5, 0, 7} and "5;" gives
// {5, 0}; an empty text gives no parameters at all. On false, params may hold the fields read so
// far.
bool ParseParams(std::string_view text, std::vector<int>& params) {
  params.clear();
  if (text.empty()) return true;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = text.find(';', pos);
    const std::string_view field = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    int value = 0;
    if (!field.empty()) {
      auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
      // Both tests are needed: the error code catches a number too large for int, the pointer a
      // field with something after its digits, such as "5x".
      if (ec != std::errc() || ptr != field.data() + field.size()) return false;
    }
    params.push_back(value);
    if (end == std::string_view::npos) return true;
    pos = end + 1;
  }
}

}  // namespace

// The result depends on the order of the tests: the switch takes the control codes that have keys
// of their own, so that the range tests after it see only the ordinary ones.
InputEvent CharacterKey(char32_t c) {
  switch (c) {
    // clang-format off
    case 0: return Key(key::Space, kCtrl, 0);
    case 8: case 127: return Key(key::Backspace, 0, 8);
    case 9: return Key(key::Tab, 0, 9);
    case 13: return Key(key::Enter, 0, 13);
    case 27: return Key(key::Escape, 0, 27);
    case ' ': return Key(key::Space, 0, ' ');
    // Codes 28 to 31 are Ctrl with \, ], ^ and _. The key codes are those of the keys that carry
    // these characters, so ^ is the 6 key and _ the minus key.
    case 28: return Key(220, kCtrl, c);
    case 29: return Key(221, kCtrl, c);
    case 30: return Key('6', kCtrl, c);
    case 31: return Key(189, kCtrl, c);
    default: break;
      // clang-format on
  }
  // Adding '@' (64) turns the control code into its capital letter: 3 becomes 67, 'C'.
  if (c < 27) return Key(static_cast<int>('@' + c), kCtrl, c);
  if (c >= 'a' && c <= 'z') return Key(static_cast<int>(AsciiUpperChar(c)), 0, c);
  if (c >= 'A' && c <= 'Z') return Key(static_cast<int>(c), kShift, c);
  if (c >= '0' && c <= '9') return Key(static_cast<int>(c), 0, c);
  if (c < 0x80) {
    const auto digit = kShiftedDigits.find(static_cast<char>(c));
    // The position in the string is the digit: '%' is at index 5, so it is the 5 key with Shift.
    if (digit != std::string_view::npos) return Key(static_cast<int>('0' + digit), kShift, c);
    for (const auto& p : kPunctuation) {
      if (c == static_cast<char32_t>(p.plain)) return Key(p.keyCode, 0, c);
      if (c == static_cast<char32_t>(p.shifted)) return Key(p.keyCode, kShift, c);
    }
  }
  // Characters beyond the layout, such as accented letters, have no virtual key code here; their
  // own code point stands in as the key code.
  return Key(static_cast<int>(c), 0, c);
}

InputEvent WithAlt(InputEvent e) {
  e.shift |= kAlt;
  // Punctuation keeps its character: it is the only thing that names an
  // access key such as "&+" (its key code is layout-bound).
  const bool punctuation = (e.ch > 0x20 && e.ch < 0x7F && !std::isalnum(static_cast<int>(e.ch))) || e.ch >= 0xA0;
  if (!punctuation) e.ch = 0;
  return e;
}

std::optional<InputEvent> DecodeEscapeSequence(std::string_view seq) {
  // The minimum of three bytes also keeps the body length computed further down, size less three,
  // from wrapping around.
  if (seq.size() < 3 || seq[0] != '\x1b') return std::nullopt;
  const char final = seq.back();
  if (seq[1] == 'O') {
    // SS3, optionally with a modifier digit (ESC O 3 P).
    int mods = 0;
    // In ESC O 3 P the digit 3 gives bits 2, so the result is Alt+F1.
    if (seq.size() == 4 && seq[2] >= '1' && seq[2] <= '9') {
      mods = ShiftFromModifier(seq[2] - '0');
    } else if (seq.size() != 3) {
      return std::nullopt;
    }
    if (auto k = LetterKey(final)) return Key(*k, mods);
    if (final == 'M') return Key(key::Enter, mods, mods ? 0 : 13);  // keypad Enter
    return std::nullopt;
  }
  if (seq[1] != '[') return std::nullopt;
  const std::string_view body = seq.substr(2, seq.size() - 3);
  if (!body.empty() && (body[0] == '<' || body[0] == '>' || body[0] == '?' || body[0] == '=')) {
    return std::nullopt;  // private reports (mouse, device attributes): not keys
  }
  std::vector<int> p;
  if (!ParseParams(body, p)) return std::nullopt;
  // A parameter that is left out or zero takes the fallback; with 1 as the modifier fallback, ESC
  // [ A comes out as a plain Up.
  auto param = [&](std::size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; };

  if (final == '~') {
    if (p.empty()) return std::nullopt;
    if (p[0] == 27) {  // modifyOtherKeys: CSI 27 ; mod ; code ~
      // The upper bound is the last Unicode code point; a missing field or a value outside the
      // range refuses the whole report.
      if (p.size() != 3 || p[2] <= 0 || p[2] > 0x10FFFF) return std::nullopt;
      return ModifiedCharacter(static_cast<char32_t>(p[2]), ShiftFromModifier(param(1, 1)));
    }
    auto k = TildeKey(p[0]);
    if (!k) return std::nullopt;
    return Key(*k, ShiftFromModifier(param(1, 1)));
  }
  if (final == 'u') {  // CSI code ; mod u
    if (p.empty() || p[0] <= 0 || p[0] > 0x10FFFF) return std::nullopt;
    return ModifiedCharacter(static_cast<char32_t>(p[0]), ShiftFromModifier(param(1, 1)));
  }
  // The letter Z itself means Shift+Tab, so kShift is set even without a modifier parameter; ESC
  // [1;5Z adds Ctrl to it.
  if (final == 'Z') return Key(key::Tab, kShift | ShiftFromModifier(param(1, 1)));
  if (auto k = LetterKey(final)) return Key(*k, ShiftFromModifier(param(1, 1)));
  return std::nullopt;
}

std::optional<InputEvent> DecodeCursesKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // KEY_F(17) gives n = 16: 16 % 12 + 1 = 5 and group 16 / 12 = 1, so Shift+F5. The limit of 63
    // keeps the group at 62 / 12 = 5, the last entry of kGroups.
    const int n = code - KEY_F(0) - 1;  // 0-based
    static constexpr std::array<int, 6> kGroups = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
    return Key(FunctionKey(n % 12 + 1), kGroups[static_cast<std::size_t>(n / 12)]);
  }
  switch (code) {
    // clang-format off
    case KEY_UP: return Key(key::Up);
    case KEY_DOWN: return Key(key::Down);
    case KEY_LEFT: return Key(key::Left);
    case KEY_RIGHT: return Key(key::Right);
    case KEY_HOME: case KEY_A1: return Key(key::Home);
    case KEY_END: case KEY_C1: return Key(key::End);
    case KEY_PPAGE: case KEY_A3: return Key(key::PageUp);
    case KEY_NPAGE: case KEY_C3: return Key(key::PageDown);
    case KEY_IC: return Key(key::Insert);
    case KEY_DC: return Key(key::Delete);
    case KEY_BACKSPACE: return Key(key::Backspace, 0, 8);
    case KEY_ENTER: return Key(key::Enter, 0, 13);
    case KEY_BTAB: return Key(key::Tab, kShift);
    // Curses has no names for shifted Up and Down; its scroll-reverse and scroll-forward codes
    // stand for them.
    case KEY_SR: return Key(key::Up, kShift);
    case KEY_SF: return Key(key::Down, kShift);
    case KEY_SLEFT: return Key(key::Left, kShift);
    case KEY_SRIGHT: return Key(key::Right, kShift);
    case KEY_SHOME: return Key(key::Home, kShift);
    case KEY_SEND: return Key(key::End, kShift);
    case KEY_SPREVIOUS: return Key(key::PageUp, kShift);
    case KEY_SNEXT: return Key(key::PageDown, kShift);
    case KEY_SIC: return Key(key::Insert, kShift);
    case KEY_SDC: return Key(key::Delete, kShift);
    default: return std::nullopt;
      // clang-format on
  }
}

std::optional<InputEvent> DecodeKeyName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 10> kNames = {{
      // clang-format off
      {"kUP", key::Up}, {"kDN", key::Down}, {"kLFT", key::Left}, {"kRIT", key::Right}, {"kHOM", key::Home},
      {"kEND", key::End}, {"kNXT", key::PageDown}, {"kPRV", key::PageUp}, {"kIC", key::Insert},
      {"kDC", key::Delete},
      // clang-format on
  }};
  // No prefix in the table begins another, so the first match settles the key, and a tail that is
  // not a digit from 2 to 8 ends the search. "kDC3" leaves "3", which is Alt+Delete.
  for (const auto& [prefix, keyCode] : kNames) {
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = name.substr(prefix.size());
    if (rest.empty()) return Key(keyCode, kShift);  // kUP, kDN: shifted arrows
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') return Key(keyCode, ShiftFromModifier(rest[0] - '0'));
    return std::nullopt;
  }
  return std::nullopt;
}

// One report can carry several bits. Events come out as presses, motion, wheel, then releases and
// clicks, so that a motion reported with a press already has its button and one reported with a
// release still has it.
std::vector<InputEvent> MouseDecoder::Decode(int row, int col, unsigned long bstate) {
  std::vector<InputEvent> out;
  auto push = [&](InputEvent::Type type, int button) {
    InputEvent e;
    e.type = type;
    e.row = row;
    e.col = col;
    e.button = button;
    out.push_back(e);
  };
  struct Masks {
    unsigned long pressed, released, clicked;
    int button;
  };
  const std::array<Masks, 3> buttons = {{
      {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, 1},
      {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, 2},
      {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, 3},
  }};
  for (const auto& b : buttons) {
    if (bstate & b.pressed) {
      held_ = b.button;
      push(InputEvent::Type::MouseDown, b.button);
    }
  }
  if ((bstate & REPORT_MOUSE_POSITION) && held_ != 0) push(InputEvent::Type::MouseMove, held_);
  // The wheel reports a press of button 4 or 5 for each notch, and no release.
  if (bstate & BUTTON4_PRESSED) push(InputEvent::Type::Wheel, 4);
  if (bstate & BUTTON5_PRESSED) push(InputEvent::Type::Wheel, 5);
  for (const auto& b : buttons) {
    if (bstate & b.released) {
      // held_ is the button pressed last. With left and then right pressed, releasing left leaves
      // right held, and motion goes on carrying it.
      if (held_ == b.button) held_ = 0;
      push(InputEvent::Type::MouseUp, b.button);
    }
    // A click is a press and release that curses has merged into one bit. It becomes both events,
    // and held_ stays as it was, so no drag begins.
    if (bstate & b.clicked) {
      push(InputEvent::Type::MouseDown, b.button);
      push(InputEvent::Type::MouseUp, b.button);
    }
  }
  return out;
}

// Keeps keyCodes_ sorted with one entry for each code, which the binary search in Find relies on.
// Setting a code again replaces its event.
void KeyDecoder::SetKeyCode(int code, InputEvent e) {
  const auto it = std::lower_bound(keyCodes_.begin(), keyCodes_.end(), code,
                                   [](const auto& entry, int c) { return entry.first < c; });
  if (it != keyCodes_.end() && it->first == code)
    it->second = e;
  else
    keyCodes_.insert(it, {code, e});
}

// The pointer is into keyCodes_ and may dangle after the next SetKeyCode, so KeyCodeEvent copies
// the event at once.
const InputEvent* KeyDecoder::Find(int code) const {
  const auto it = std::lower_bound(keyCodes_.begin(), keyCodes_.end(), code,
                                   [](const auto& entry, int c) { return entry.first < c; });
  return it != keyCodes_.end() && it->first == code ? &it->second : nullptr;
}

std::optional<InputEvent> KeyDecoder::KeyCodeEvent(int code) const {
  if (const InputEvent* e = Find(code)) return *e;
  return DecodeCursesKeyCode(code);
}

void KeyDecoder::FeedIdleChar(int c, std::vector<InputEvent>& out) {
  // With the meta bit, 0xE1 becomes 0x61, 'a', and so Alt+A. Larger values cannot be a byte with
  // the high bit set and pass as characters.
  if (metaBitIsAlt_ && c >= 0x80 && c <= 0xFF) {
    out.push_back(WithAlt(CharacterKey(static_cast<char32_t>(c & 0x7F))));
    return;
  }
  out.push_back(CharacterKey(static_cast<char32_t>(c)));
}

void KeyDecoder::Feed(KeyToken token, std::vector<InputEvent>& out) {
  const int c = token.value;
  switch (state_) {
    case State::Idle:
      if (token.isKeyCode) {
        // A key code with no known meaning is dropped without an event.
        if (auto e = KeyCodeEvent(c)) out.push_back(*e);
      } else if (c == 27) {
        state_ = State::Escape;
      } else {
        FeedIdleChar(c, out);
      }
      return;
    case State::Escape:
      if (token.isKeyCode) {
        state_ = State::Idle;
        // Curses took the sequence after the ESC as one key, so the ESC before it was Alt.
        if (auto e = KeyCodeEvent(c)) out.push_back(WithAlt(*e));
      } else if (c == '[' || c == 'O') {
        state_ = State::Sequence;
        buffer_.assign(1, '\x1b');
        buffer_.push_back(static_cast<char>(c));
      } else if (c == 27) {
        // The state stays Escape, since the second ESC may itself begin something: ESC ESC [ A
        // gives Esc and then Up.
        out.push_back(CharacterKey(27));  // the first of two Esc presses
      } else {
        state_ = State::Idle;
        out.push_back(WithAlt(CharacterKey(static_cast<char32_t>(c))));
      }
      return;
    case State::Sequence: {
      if (token.isKeyCode || c < 0x20 || c > 0x7E) {
        // Not part of a sequence: what came so far is lost, the token stands.
        state_ = State::Idle;
        buffer_.clear();
        // The state must be Idle before this call: the token is then handled afresh and the
        // recursion ends after one step. An ESC here starts a new sequence.
        Feed(token, out);
        return;
      }
      buffer_.push_back(static_cast<char>(c));
      const bool ss3 = buffer_[1] == 'O';
      const bool isFinal = c >= 0x40;
      // A byte from 0x40 to 0x7E ends a sequence. An SS3 sequence has four bytes at most, so a
      // fifth ends it too, and the decoder then refuses it.
      if (isFinal || (ss3 && buffer_.size() >= 5)) {
        if (auto e = DecodeEscapeSequence(buffer_)) out.push_back(*e);
        state_ = State::Idle;
        buffer_.clear();
      } else if (buffer_.size() > 32) {
        state_ = State::Discard;  // swallow the rest up to its final byte
        buffer_.clear();
      }
      return;
    }
    case State::Discard:
      if (token.isKeyCode || c < 0x20 || c > 0x7E) {
        state_ = State::Idle;
        Feed(token, out);
      } else if (c >= 0x40) {
        state_ = State::Idle;
      }
      return;
  }
}

void KeyDecoder::Flush(std::vector<InputEvent>& out) {
  if (state_ == State::Escape) {
    out.push_back(CharacterKey(27));
  } else if (state_ == State::Sequence && buffer_.size() == 2) {
    out.push_back(WithAlt(CharacterKey(static_cast<char32_t>(buffer_[1]))));
  }
  // Runs in every state, Discard included, so Pending is false after a flush and the next token
  // starts afresh.
  state_ = State::Idle;
  buffer_.clear();
}

}  // namespace vornix::forms
