// Text from outside (a file's name, a line of a file, an argument) made safe
// to put into a message: no control character reaches the terminal, where an
// escape sequence could clear the screen, retitle the window or move the
// cursor, and what the person sees still shows what was there.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

// Printable ASCII and well-formed UTF-8 characters stay as they are. The C0
// controls and DEL are shown in caret form (ESC as "^[", DEL as "^?"); the
// C1 controls (U+0080 to U+009F) and bytes that are not well-formed UTF-8 as
// "\xNN" per byte.
std::string Printable(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of `s` (1 for
// ASCII), its code point in *codePoint; 0 for a byte that starts none:
// overlong forms, surrogates and values past U+10FFFF are not well formed.
std::size_t WellFormedUtf8Length(std::string_view s, char32_t* codePoint = nullptr);

}  // namespace vornix
