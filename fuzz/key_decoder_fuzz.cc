// The key decoder: any input, as curses hands it over (characters and key
// codes), decodes without a crash or undefined behaviour into keys the forms
// know, and nothing is left waiting once the escape delay has run out.
//
// Bytes of the input: 0xFE then two bytes is a curses key code (from
// KEY_MIN up), 0xFF then three bytes a character beyond Latin-1, 0xFD a
// flush (the escape delay ran out); any other byte is that character. The
// first byte says whether characters 0x80-0xFF are Alt (an 8-bit terminal).
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "forms/terminal_keys.h"
#include "fuzz/fuzz_input.h"

namespace {

using vornix::forms::InputEvent;
using vornix::fuzz::Check;

void CheckEvents(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    Check(e.type == InputEvent::Type::Key, "the key decoder makes keys only");
    // A character beyond the classic codes is its own key code, with Ctrl
    // or Alt too (a report of a modified character).
    Check(e.keyCode > 0 && e.keyCode <= 0x10FFFF, "a key has a classic key code or a character's");
    Check(e.shift >= 0 && e.shift <= 7, "the shift state is Shift, Ctrl and Alt");
    Check(e.ch <= 0x10FFFF, "a key types a Unicode character or none");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  vornix::forms::KeyDecoder keys((data[0] & 1) != 0);
  std::vector<InputEvent> out;
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    vornix::forms::KeyToken token;
    if (b == 0xFD) {
      keys.Flush(out);
      Check(!keys.Pending(), "nothing is pending after a flush");
      CheckEvents(out);
      out.clear();
      continue;
    }
    if (b == 0xFE && i + 2 < size) {
      token = {true, KEY_MIN + ((data[i + 1] << 8 | data[i + 2]) % (KEY_MAX - KEY_MIN + 1))};
      i += 2;
    } else if (b == 0xFF && i + 3 < size) {
      token = {false, static_cast<int>((data[i + 1] << 16 | data[i + 2] << 8 | data[i + 3]) % 0x110000)};
      i += 3;
    } else {
      token = {false, b};
    }
    keys.Feed(token, out);
    CheckEvents(out);
    out.clear();
  }
  keys.Flush(out);
  Check(!keys.Pending(), "nothing is pending after a flush");
  CheckEvents(out);
  return 0;
}
