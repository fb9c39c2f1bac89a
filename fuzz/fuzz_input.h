// What every fuzz target shares: the input as a stream without a copy, and a
// check that stops the run where a property does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::fuzz {

// A failed property is a finding: libFuzzer keeps the input that caused it.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A command line from the fuzzer's bytes: arguments split at NUL bytes and
// line feeds, into `args` (cleared first, so that a target can reuse it).
inline void SplitArguments(std::string_view text, std::vector<std::string>& args) {
  args.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0' || text[i] == '\n') {
      if (i > start || i < text.size()) args.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
}

// An input stream over the fuzzer's bytes, built once and pointed at each
// new input: a stringstream per input would copy the input and build a
// locale every time.
class InputStream {
 public:
  InputStream() : in_(&buffer_) {}
  std::istream& Over(std::string_view text) {
    buffer_.Over(text);
    in_.clear();
    return in_;
  }

 private:
  class Buffer final : public std::streambuf {
   public:
    // The get area is never written through: a put-back of another character
    // fails (pbackfail's default).
    void Over(std::string_view text) {
      char* p = const_cast<char*>(text.data());
      setg(p, p, p + text.size());
    }
  };
  Buffer buffer_;
  std::istream in_;
};

// Whether `text` holds something a terminal could take as a control: a C0
// control or DEL, U+0080 to U+009F encoded as UTF-8, or a raw byte from 0x80
// to 0x9F that no lead byte comes before (a C1 control to an 8-bit terminal).
inline bool HasControlCharacters(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = at(i++);
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    if (c == 0xC2 && i < text.size() && at(i) >= 0x80 && at(i) <= 0x9F) return true;
    // A lead byte: the continuation bytes it asks for are part of its character.
    const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    for (int k = 0; k < more && i < text.size() && at(i) >= 0x80 && at(i) <= 0xBF; ++k) ++i;
  }
  return false;
}

}  // namespace vornix::fuzz
