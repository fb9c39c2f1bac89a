/*
 * Checks three pure functions by tables and single calls, with no editor or window involved.
 * CheckIdEntry judges a finished ID entry, HexKeyFilter judges one key before it reaches the text,
 * and EmptyIfSingleBlank tidies a text holding one blank. HexKeyFilter answers with the key code
 * to pass on, or 0 to drop it, so the tables compare plain integers.
 */
#include "buffer/id_editor.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

struct EntryCase {
  std::string_view text;
  IdEntryVerdict verdict;
  // Compared for Accepted rows only, so the {} in a refused row makes no claim about the ids
  // returned with a refusal.
  std::array<std::int16_t, 4> ids;
};

TEST(IdEditor, OkAcceptsFourPairsUpTo7F) {
  using V = IdEntryVerdict;
  // Two digits make one value, each limited on its own: 007F7F80 fails on its fourth pair, 0x80 =
  // 128, one above 0x7F = 127.
  const EntryCase cases[] = {
      {"7F7F7F7F", V::Accepted, {0x7F, 0x7F, 0x7F, 0x7F}},
      {"01020304", V::Accepted, {1, 2, 3, 4}},
      {"7f0a0B00", V::Accepted, {0x7F, 0x0A, 0x0B, 0x00}},
      {"80000000", V::TooLarge, {}},
      {"007F7F80", V::TooLarge, {}},
      {"7F7FFF7F", V::TooLarge, {}},
      {"7F7F7F", V::WrongLength, {}},
      {"", V::WrongLength, {}},
      {"7F7F7F7F0", V::WrongLength, {}},
  };
  for (const EntryCase& c : cases) {
    const IdEntry e = CheckIdEntry(c.text);
    EXPECT_EQ(e.verdict, c.verdict) << c.text;
    if (c.verdict == V::Accepted) {
      EXPECT_EQ(e.ids, c.ids) << c.text;
    }
  }
  EXPECT_EQ(kIdTooLargeMessage, "Each of the four ID values must be '7F' or less.");
}

struct KeyCase {
  int key;
  KeyContext context;
  std::size_t limit;
  int expected;
  std::string_view why;
};

TEST(HexKeyFilter, AcceptsHexDigitsUpToTheLimit) {
  // In order: text length, cursor position, whether text is selected, whether insert mode is on.
  // In insert mode the length decides; in overtype the cursor does.
  const KeyContext empty{0, 0, false, true};
  const KeyContext full8{8, 8, false, true};
  const KeyContext full8Selected{8, 0, true, true};
  const KeyCase cases[] = {
      {'a', empty, 8, 'A', "lower-case digits become upper case"},
      {'f', empty, 8, 'F', ""},
      {'7', empty, 8, '7', ""},
      {'D', empty, 8, 'D', ""},
      {'g', empty, 8, 0, "not a hex digit"},
      {'G', empty, 8, 0, ""},
      {'+', empty, 8, 0, ""},
      {13, empty, 8, 0, ""},
      {' ', empty, 8, 0, "a blank without a selection"},
      {' ', full8Selected, 8, 8, "a blank with a selection deletes it"},
      {'1', full8, 8, 0, "insert mode, text full"},
      {'1', {7, 7, false, true}, 8, '1', "insert mode, room for one"},
      {'1', {8, 7, false, false}, 8, '1', "overtype before the last position"},
      {'1', {8, 8, false, false}, 8, 0, "overtype after the last position"},
      {'1', {3, 8, false, false}, 8, 0, "overtype goes by the cursor"},
      {'1', full8Selected, 8, '1', "a selection is replaced"},
      {8, full8, 8, 8, "backspace always"},
      {127, full8, 8, 127, "127 always"},
      {'1', {4, 4, false, true}, 4, 0, "the four-digit fields"},
      {'1', {3, 3, false, true}, 4, '1', ""},
      {'e', {4, 2, true, true}, 4, 'E', ""},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(HexKeyFilter(c.key, c.context, c.limit), c.expected)
        << "key " << c.key << " limit " << c.limit << ": " << c.why;
}

TEST(HexKeyFilter, SingleBlankIsEmptied) {
  EXPECT_EQ(EmptyIfSingleBlank(" "), "");
  // Two blanks stay as they are, so this is no general trimming.
  EXPECT_EQ(EmptyIfSingleBlank("  "), "  ");
  EXPECT_EQ(EmptyIfSingleBlank("A"), "A");
}

}  // namespace
}  // namespace vornix
