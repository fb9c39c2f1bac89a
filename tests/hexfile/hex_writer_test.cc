/*
 * Checks the HEX writer at two levels. The format tests turn a buffer into text, split it into
 * lines and compare whole records, record order and checksums with literals, then feed the text to
 * the reader to see that it survives the trip. The save tests run the same formatter behind
 * SaveHexFile with an in-memory sink, which counts the calls it gets and can fail at creation,
 * during writing or at commit. Expected line positions follow from eight words per record: program
 * records first, then ID, data EEPROM where the device has it, configuration and the end record.
 */
#include "hexfile/hex_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hex_test_support.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_record.h"

namespace vornix {
namespace {

using hextest::BufferFor;
using hextest::CrLfLines;
using hextest::Device;

// Formats the buffer and returns its lines without their CR LF. The final pair is checked here
// because CrLfLines accepts a last line that lacks it. The checks are EXPECT, since ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> Written(const Buffer& b, const char* device, bool eepromPage = false) {
  std::string text = FormatHexRecords(b, Device(device), eepromPage);
  EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n");
  bool bareLf = false;
  auto lines = CrLfLines(text, &bareLf);
  EXPECT_FALSE(bareLf) << "every line ends in CR LF";
  return lines;
}

TEST(HexWriterTest, ErasedC84AsInTheExample) {
  Buffer b = BufferFor(Device("16C84"));
  auto lines = Written(b, "16C84");
  // 1024 program words at 8 per record give 128 lines, then one ID record, 64 EEPROM cells at 8
  // per record, configuration and end: 139 in all.
  ASSERT_EQ(lines.size(), 128u + 1 + 8 + 1 + 1);
  EXPECT_EQ(lines[0], ":10000000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3F00");
  EXPECT_EQ(lines[1], ":10001000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3FF0");
  EXPECT_EQ(lines[127], ":1007F000FF3FFF3FFF3FFF3FFF3FFF3FFF3FFF3F09");
  // Record addresses count bytes, two per word, so 4000 here is word 0x2000 and the 400E of the
  // configuration record is word 0x2007.
  EXPECT_EQ(lines[128], ":08400000FF3FFF3FFF3FFF3FC0");
  // Each EEPROM cell takes a whole word, low byte first with a zero high byte, so an erased cell
  // reads FF00.
  EXPECT_EQ(lines[129], ":10420000FF00FF00FF00FF00FF00FF00FF00FF00B6");
  EXPECT_EQ(lines[136], ":10427000FF00FF00FF00FF00FF00FF00FF00FF0046");
  EXPECT_EQ(lines[137], ":02400E00FF3F72");
  EXPECT_EQ(lines[138], ":00000001FF");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(hexrecord::IsSound(lines[i])) << lines[i];
    if (i < 128) {
      EXPECT_EQ(lines[i].substr(3, 4), fmt::format("{:04X}", 16 * i));
    } else if (i >= 129 && i < 137) {
      EXPECT_EQ(lines[i].substr(3, 4), fmt::format("{:04X}", 0x4200 + 16 * (i - 129)));
    }
  }
}

TEST(HexWriterTest, IdRecordSetsBit7AndHighByte3F) {
  Buffer b = BufferFor(Device("16C84"));
  b.id = {1, 2, 3, 4};
  EXPECT_EQ(Written(b, "16C84")[128], ":08400000813F823F833F843FB2");
  // Tracking wrote 3BFF into the ID: 03 0B 0F 0F.
  b.id = {3, 0xB, 0xF, 0xF};
  // The data begins at character 9, after the colon, count, address and type; 16 digits cover the
  // four ID words.
  EXPECT_EQ(Written(b, "16C84")[128].substr(9, 16), "833F8B3F8F3F8F3F");
  // Only the low byte of each word, with bit 7 forced.
  b.id = {0x3F7F, static_cast<std::int16_t>(0xFF00), 0x0180, 0x7F};
  // For example 0xFF00 keeps only its low byte 00, which bit 7 turns into 80, and the high byte
  // becomes 3F.
  EXPECT_EQ(Written(b, "16C84")[128].substr(9, 16), "FF3F803F803FFF3F");
}

TEST(HexWriterTest, C64HasNoDataEepromRecords) {
  Buffer b = BufferFor(Device("16C64"));
  auto lines = Written(b, "16C64");
  // 2048 words make 256 records, followed by ID, configuration and end. BufferFor sets eepromSize
  // to 64 for this device too, so that field does not bring EEPROM records in.
  ASSERT_EQ(lines.size(), 256u + 3);
  EXPECT_EQ(lines[255].substr(0, 7), ":100FF0");
  EXPECT_EQ(lines[256].substr(0, 9), ":08400000");
  EXPECT_EQ(lines[257], ":02400E00FF3F72");
  EXPECT_EQ(lines[258], ":00000001FF");
}

TEST(HexWriterTest, ProgramWordsAreWrittenWithAllSixteenBits) {
  Buffer b = BufferFor(Device("16C71"));
  b.program[0] = 0x2801;
  b.program[7] = static_cast<std::int16_t>(0xC123);
  b.program[1023] = 0x0000;
  b.program[1024] = 0x1234;  // above programTop: never written
  auto lines = Written(b, "16C71");
  ASSERT_EQ(lines.size(), 128u + 3);
  // Words go out low byte first: 0x2801 becomes 0128 and 0xC123 becomes 23C1, with its top two
  // bits kept, unlike the configuration word.
  EXPECT_EQ(lines[0], ":100000000128FF3FFF3FFF3FFF3FFF3FFF3F23C16F") << lines[0];
  EXPECT_TRUE(hexrecord::IsSound(lines[0]));
  EXPECT_EQ(lines[127], ":1007F000FF3FFF3FFF3FFF3FFF3FFF3FFF3F000047");
  // Word 1024 would start a record at byte address 0x0800.
  for (const auto& l : lines) EXPECT_EQ(l.find(":10080000"), std::string::npos);
}

TEST(HexWriterTest, ConfigurationRecordCarriesTheLow14BitsOnly) {
  Buffer b = BufferFor(Device("16C74"));
  // The cell can hold more than 16 bits: 0x12345 masked with 0x3FFF is 0x2345, written as 4523.
  for (auto [cell, text] : {std::pair{0xFFFFu, ":02400E00FF3F72"}, std::pair{0x3FF1u, ":02400E00F13F80"},
                            std::pair{0x12345u, ":02400E00452348"}, std::pair{0xC000u, ":02400E000000B0"}}) {
    b.config = cell;
    EXPECT_EQ(Written(b, "16C74").at(513), text) << std::hex << cell;
  }
}

TEST(HexWriterTest, DataEepromPageWritesOnlyTheEepromRecordsAndTheEnd) {
  Buffer b = BufferFor(Device("16C84"));
  b.eeprom[0] = 0x05;
  b.eeprom[7] = 0x1AB;  // only a file can put this here: its low byte is kept
  b.eeprom[8] = static_cast<std::int16_t>(0xFF80);
  b.eeprom[63] = 0x00;
  b.eeprom[64] = 0x12;  // the spare cell is never written
  b.eepromSize = 16;    // all 64 cells are written whatever this says
  auto lines = Written(b, "16C84", true);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], ":104200000500FF00FF00FF00FF00FF00FF00AB0004");
  EXPECT_EQ(lines[1].substr(9, 4), "8000");
  EXPECT_EQ(lines[7], ":10427000FF00FF00FF00FF00FF00FF00FF00000045");
  EXPECT_EQ(lines[8], ":00000001FF");
  for (const auto& l : lines) EXPECT_TRUE(hexrecord::IsSound(l)) << l;

  // In the full file the same records sit between the ID and configuration.
  auto full = Written(b, "16C84");
  EXPECT_EQ(full[129], lines[0]);
  EXPECT_EQ(full[136], lines[7]);
}

// What the writer writes, the reader reads back the same.
TEST(HexWriterTest, RoundTripThroughTheReader) {
  // The fixed seed gives the same contents on every run, so a failure can be repeated.
  std::mt19937 rng(84);
  for (const char* device : {"16C84", "16C64", "16C71", "16C74"}) {
    SCOPED_TRACE(device);
    Buffer b = BufferFor(Device(device));
    for (auto& w : b.program) w = static_cast<std::int16_t>(rng() & 0x3FFF);
    for (auto& e : b.eeprom) e = static_cast<std::int16_t>(rng() & 0xFF);
    // Seven bits only, because the writer forces bit 7 and the reader could not give back its
    // original value.
    for (auto& id : b.id) id = static_cast<std::int16_t>(rng() & 0x7F);
    b.config = rng() & 0x3FFF;

    std::istringstream in(FormatHexRecords(b, Device(device), false));
    Buffer back = BufferFor(Device(device));
    HexLoadResult r = LoadHexFile("R.HEX", in, back, Device(device), false);
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.damagedRecord);
    EXPECT_FALSE(r.truncated);
    for (int a = 0; a <= b.programTop; ++a) ASSERT_EQ(back.program[a], b.program[a]) << a;
    for (int n = 0; n < 4; ++n) {
      // The reader keeps the word as it stands in the file, so 0x05 returns as 0x3F85, while
      // idText drops the forced bit and shows 05.
      EXPECT_EQ(back.id[n], 0x3F80 | b.id[n]);
      EXPECT_EQ(back.idText[n], fmt::format("{:02X}", b.id[n]));
    }
    EXPECT_EQ(back.config, b.config);
    // Without data EEPROM no cell records are written, so there is nothing to compare.
    if (HasDataEeprom(Device(device))) {
      for (int c = 0; c < 64; ++c) ASSERT_EQ(back.eeprom[c], b.eeprom[c]) << c;
    }
  }
}

// A sink in memory that records what the save asked of it.
class MemorySink : public HexSink {
 public:
  bool Exists() const override { return exists; }
  Result<std::ostream*, RunTimeError> Create() override {
    ++creates;
    if (createFails) return Fail(RunTimeErrorFor(70));
    return failAfter >= 0 ? static_cast<std::ostream*>(&failing) : &out;
  }
  Result<void, RunTimeError> Commit() override {
    ++commits;
    if (commitFails) return Fail(RunTimeErrorFor(75));
    return Ok();
  }
  RunTimeError Abandon() override {
    ++abandons;
    return RunTimeErrorFor(61);
  }

  // A stream that takes failAfter bytes and then fails.
  class LimitedBuf : public std::streambuf {
   public:
    explicit LimitedBuf(MemorySink& s) : s_(s) {}

   protected:
    // No put area is ever set, so each character arrives here one at a time. Returning eof makes
    // the stream go bad, which is how the save can notice the failure.
    int_type overflow(int_type ch) override {
      if (static_cast<int>(s_.partial.size()) >= s_.failAfter) return traits_type::eof();
      s_.partial.push_back(static_cast<char>(ch));
      return ch;
    }

   private:
    MemorySink& s_;
  };

  bool exists = false;
  bool createFails = false;
  bool commitFails = false;
  // Negative means no limit and sends the output to out; zero or more selects the failing stream,
  // whose accepted bytes land in partial.
  int failAfter = -1;
  int creates = 0, commits = 0, abandons = 0;
  std::ostringstream out;
  std::string partial;
  // Must stay declared before failing, which takes its address: members are built in this order
  // and destroyed in reverse.
  LimitedBuf limitedBuf{*this};
  std::ostream failing{&limitedBuf};
};

TEST(SaveHexFileTest, OverwriteQuestionOnlyForAnExistingFileWithConfirmSet) {
  struct Case {
    bool exists, confirm, answer;
    bool asked, written, confirmAfter;
  } cases[] = {
      {false, false, true, false, true, false},
      {false, true, true, false, true, true},   // nothing to overwrite: the flag stays
      {true, false, true, false, true, false},  // Save with a known name does not ask
      {true, true, true, true, true, false},    // OK clears the flag
      {true, true, false, true, false, true},   // Cancel: nothing written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.exists << c.confirm << c.answer);
    MemorySink sink;
    sink.exists = c.exists;
    std::vector<HexMessage> asked;
    Buffer b = BufferFor(Device("16C84"));
    HexSaveResult r = SaveHexFile("out.hex", sink, b, Device("16C84"), false, c.confirm, [&](const HexMessage& m) {
      asked.push_back(m);
      return c.answer;
    });
    EXPECT_EQ(r.fileName, "out.hex") << "as the person gave it";
    EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked[0].title, " WARNING: File exists ");
      EXPECT_EQ(asked[0].text, "Do you want to overwrite the file?");
      EXPECT_TRUE(asked[0].beepBefore);
    }
    EXPECT_EQ(r.written, c.written);
    EXPECT_EQ(r.becameCurrent, c.written);
    EXPECT_EQ(r.cancelled, !c.written);
    // The flag is cleared only by an agreed overwrite; a cancel or a new file leaves it as it was
    // passed in.
    EXPECT_EQ(r.confirmOverwrite, c.confirmAfter);
    // A cancel must come before Create, so the sink is never asked to open anything.
    EXPECT_EQ(sink.creates, c.written ? 1 : 0);
    EXPECT_EQ(sink.commits, c.written ? 1 : 0);
    if (c.written) {
      EXPECT_EQ(sink.out.str(), FormatHexRecords(b, Device("16C84"), false));
    }
  }
}

TEST(SaveHexFileTest, EmptyOrBlankNameDoesNothing) {
  for (const char* name : {"", " "}) {
    MemorySink sink;
    // An existing file with confirmation on would normally raise the question, so silence shows
    // that the name alone stopped the save.
    sink.exists = true;
    bool asked = false;
    HexSaveResult r = SaveHexFile(name, sink, Buffer{}, Device("16C84"), false, true,
                                  [&](const HexMessage&) { return asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_EQ(sink.creates, 0);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.becameCurrent);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.confirmOverwrite);
  }
}

TEST(SaveHexFileTest, FailuresAreReportedAndTheFileDoesNotBecomeCurrent) {
  Buffer b = BufferFor(Device("16C84"));
  {
    MemorySink sink;
    sink.createFails = true;
    HexSaveResult r = SaveHexFile("X.HEX", sink, b, Device("16C84"), false, false, {});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 70);
    EXPECT_FALSE(r.becameCurrent);
    EXPECT_EQ(sink.commits, 0);
  }
  {
    MemorySink sink;
    // Program lines are 45 bytes with CR LF, so 500 bytes run out inside the twelfth record.
    sink.failAfter = 500;
    HexSaveResult r = SaveHexFile("X.HEX", sink, b, Device("16C84"), false, false, {});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 61) << "the sink's cause is reported";
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.becameCurrent);
    EXPECT_EQ(sink.commits, 0) << "a half-written file is never put in place";
    EXPECT_EQ(sink.abandons, 1);
    EXPECT_EQ(sink.partial.size(), 500u);
  }
  {
    MemorySink sink;
    sink.commitFails = true;
    HexSaveResult r = SaveHexFile("X.HEX", sink, b, Device("16C84"), false, false, {});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 75) << "the sink's reason the file could not go in place";
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.becameCurrent);
    // Abandon belongs to a failed write only; after a failed Commit the sink gets no further call
    // and has to clean up within Commit itself.
    EXPECT_EQ(sink.abandons, 0);
  }
}

}  // namespace
}  // namespace vornix
