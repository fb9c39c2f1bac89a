// Turning terminal input into key and mouse events. Curses parses the
// sequences its terminfo entry knows and hands over KEY_* codes; everything
// else (Alt as an ESC prefix, xterm modifyOtherKeys reports, modified
// function keys a terminfo entry lacks) arrives as characters and is parsed
// here. All of it is pure, so it is tested over byte sequences.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/backend.h"

namespace vornix::forms {

// One unit of input as curses' wget_wch delivers it.
struct KeyToken {
  bool isKeyCode = false;  // value is a KEY_* code, else a character
  int value = 0;
};

// A key typed without modifiers other than those the character itself
// implies: control characters are Ctrl+letter (except Tab, Enter, Esc and
// Backspace), capitals and shifted punctuation carry kShift.
InputEvent CharacterKey(char32_t c);

// The same key with Alt held: Alt with a letter, digit or control key types
// no character; Alt with punctuation keeps it, to name the access key.
InputEvent WithAlt(InputEvent e);

// A complete CSI or SS3 sequence, starting with ESC: cursor and editing keys,
// F1-F12 with xterm's modifier parameter, Shift+Tab, and the reports of
// modified characters (xterm's CSI 27;mod;code~ and CSI code;mod u).
std::optional<InputEvent> DecodeEscapeSequence(std::string_view seq);

// A standard curses key code (KEY_UP, KEY_F(n), KEY_BTAB, KEY_SLEFT, ...).
// KEY_F(13) and above follow xterm's numbering: twelve keys for each of
// Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
std::optional<InputEvent> DecodeCursesKeyCode(int code);

// An extended terminfo key name such as "kUP5" or "kDC3".
std::optional<InputEvent> DecodeKeyName(std::string_view name);

// Button state of a curses mouse report -> events. Tracks which button is
// held so that motion reports carry it; motion with no button held is
// dropped. Curses numbers buttons 1 left, 2 middle, 3 right; events use
// 1 left, 2 right, 3 middle.
class MouseDecoder {
 public:
  std::vector<InputEvent> Decode(int row, int col, unsigned long bstate);
  int HeldButton() const { return held_; }

 private:
  int held_ = 0;
};

class KeyDecoder {
 public:
  // metaBitIsAlt: characters 0x80-0xFF are Alt+(c & 0x7F) (8-bit terminals
  // outside a UTF-8 locale).
  explicit KeyDecoder(bool metaBitIsAlt = false) : metaBitIsAlt_(metaBitIsAlt) {}

  // Meanings of key codes taken from the terminal's own description; they
  // win over DecodeCursesKeyCode.
  void SetKeyCode(int code, InputEvent e);
  bool Knows(int code) const { return Find(code) != nullptr; }

  // Feeds one token; completed events are appended to `out`.
  void Feed(KeyToken token, std::vector<InputEvent>& out);

  // No more input arrived within the escape delay: a lone ESC is the Esc
  // key, "ESC [" and "ESC O" are Alt+[ and Alt+O, anything else cut short is
  // dropped.
  void Flush(std::vector<InputEvent>& out);

  // Whether an ESC or an escape sequence is waiting for more input.
  bool Pending() const { return state_ != State::Idle; }

 private:
  enum class State { Idle, Escape, Sequence, Discard };
  std::optional<InputEvent> KeyCodeEvent(int code) const;
  const InputEvent* Find(int code) const;
  void FeedIdleChar(int c, std::vector<InputEvent>& out);

  bool metaBitIsAlt_;
  State state_ = State::Idle;
  std::string buffer_;
  // By code. A few dozen, set up in rising order: a sorted vector is built
  // and freed in one allocation each, where a map or a hash table would
  // allocate for every key.
  std::vector<std::pair<int, InputEvent>> keyCodes_;
};

}  // namespace vornix::forms
