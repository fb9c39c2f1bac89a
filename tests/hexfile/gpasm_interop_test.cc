// Real files: small PIC programs assembled by gpasm (gputils) while the test
// runs load with exactly the words, ID and configuration their sources define,
// and what SaveHexFile writes back reads, through srecord, as the original with
// the gaps filled with erased words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hex_test_support.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vornix {
namespace {

namespace fs = std::filesystem;
using hextest::BufferFor;
using hextest::Device;

struct Program {
  const char* source;  // in tests/hexfile/asm
  const char* device;
  std::map<int, int> words;              // every word the source assembles
  std::optional<std::array<int, 4>> id;  // as gpasm writes __IDLOCS: one digit per word
  unsigned config;
  std::vector<int> eeprom;  // DE bytes from 0x2100
};

// Opcodes assembled by hand from the sources (14-bit core encodings), checked
// against gpasm's listing. Configuration words are the AND of the header
// values the __CONFIG lines name.
const Program kPrograms[] = {
    {"blink84.asm",
     "16C84",
     {{0x000, 0x2804},  // goto start
                        // clang-format off
      {0x004, 0x1683},    // bsf STATUS, RP0
      {0x005, 0x0186},    // clrf TRISB
      {0x006, 0x1283},    // bcf STATUS, RP0
      {0x007, 0x3001},    // movlw 1
      {0x008, 0x0686},    // xorwf PORTB, F
      {0x009, 0x200B},    // call delay
      {0x00A, 0x2807},    // goto loop
      {0x00B, 0x018C},    // clrf count
      {0x00C, 0x0B8C},    // decfsz count, F
      {0x00D, 0x280C},    // goto wait
      // clang-format on
      {0x00E, 0x3400}},  // retlw 0
     std::array<int, 4>{1, 2, 3, 4},
     0x3FFF & 0x3FFB & 0x3FFF & 0x3FFD,  // _CP_OFF _WDT_OFF _PWRTE_ON _XT_OSC
     {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xAA, 0x55}},
    {"sparse74.asm",
     "16C74",
     {{0x000, 0x018A},  // clrf PCLATH
                        // clang-format off
      {0x001, 0x2806},    // goto main
      {0x004, 0x110B},    // bcf INTCON, T0IF
      {0x005, 0x0009},    // retfie
      {0x006, 0x3008},    // movlw 0x08
      {0x007, 0x008A},    // movwf PCLATH
      {0x008, 0x2000},    // call page1 (low 11 bits of 0x800)
      {0x009, 0x2806},    // goto main
      {0x800, 0x303C},    // movlw 0x3C
      {0x801, 0x0088},    // movwf PORTD
      {0x802, 0x0008},    // return
      {0xC00, 0x3410},    // retlw 0x10
      {0xC01, 0x3420},    // retlw 0x20
      {0xC02, 0x3430},    // retlw 0x30
      {0xFFE, 0x0000},    // nop
      // clang-format on
      {0xFFF, 0x0063}},  // sleep
     std::array<int, 4>{0x0, 0xA, 0x5, 0xF},
     0x3FBF & 0x3FBF & 0x3FB7 & 0x3FBE,  // _CP_OFF _WDT_ON _PWRTE_OFF _HS_OSC
     {}},
    {"adc71.asm",
     "16C71",
     {{0x000, 0x2810},  // goto start
                        // clang-format off
      {0x010, 0x1683},    // bsf STATUS, RP0
      {0x011, 0x0186},    // clrf TRISB
      {0x012, 0x0188},    // clrf ADCON1
      {0x013, 0x1283},    // bcf STATUS, RP0
      {0x014, 0x3081},    // movlw 0x81
      {0x015, 0x0088},    // movwf ADCON0
      {0x016, 0x1508},    // bsf ADCON0, GO
      {0x017, 0x1908},    // btfsc ADCON0, GO
      {0x018, 0x2817},    // goto busy
      {0x019, 0x0809},    // movf ADRES, W
      {0x01A, 0x0086},    // movwf PORTB
      {0x01B, 0x2816},    // goto conv
      // clang-format on
      {0x3FF, 0x2810}},  // goto start
     std::nullopt,
     0x3FEF & 0x3FFB & 0x3FFF & 0x3FFF,  // _CP_ON _WDT_OFF _PWRTE_ON _RC_OSC
     {}},
    {"timer64.asm",
     "16C64",
     {{0x000, 0x2820},  // goto start
                        // clang-format off
      {0x020, 0x3001},    // movlw 0x01
      {0x021, 0x0090},    // movwf T1CON
      {0x022, 0x1C0C},    // btfss PIR1, TMR1IF
      {0x023, 0x2822},    // goto again
      {0x024, 0x100C},    // bcf PIR1, TMR1IF
      {0x025, 0x0A87},    // incf PORTC, F
      {0x026, 0x2822},    // goto again
      {0x7F0, 0x1234},    // data
      {0x7F1, 0x3FFE},
      {0x7F2, 0x0000},
      // clang-format on
      {0x7F3, 0x2ABC}},
     std::array<int, 4>{0x7, 0xF, 0x0, 0x0},
     0x3FBF & 0x3FBB & 0x3FBF & 0x3FBC,  // _CP_OFF _WDT_OFF _PWRTE_ON _LP_OSC
     {}},
};

struct Format {
  const char* name;
  std::vector<std::string> options;
};

const Format kFormats[] = {
    // clang-format off
    {"inhx8m", {"-a", "inhx8m"}},
    {"inhx32", {}},                       // gpasm's default: starts with :020000040000FA
    {"inhx8m_crlf", {"-a", "inhx8m", "-n"}},
    // clang-format on
};

// Runs a program found on PATH with its output into `log`; the exit status,
// or -1 when it could not be started.
int RunTool(const std::vector<std::string>& args, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using testing::ReadFile;

// The reader and writer over plain files; the platform's file layer (atomic
// replacement, error mapping) has tests of its own.
HexLoadResult LoadFile(const fs::path& path, std::string_view name, Buffer& b, const DeviceInfo& device,
                       bool eepromPage) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << path;
  return LoadHexFile(name, in, b, device, eepromPage);
}

class PlainFileSink : public HexSink {
 public:
  explicit PlainFileSink(fs::path path) : path_(std::move(path)) {}
  bool Exists() const override { return fs::exists(path_); }
  Result<std::ostream*, RunTimeError> Create() override {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_.is_open()) return Fail(RunTimeErrorFor(75));
    return &out_;
  }
  Result<void, RunTimeError> Commit() override {
    out_.close();
    if (!out_) return Fail(RunTimeErrorFor(57));
    return Ok();
  }
  RunTimeError Abandon() override { return RunTimeErrorFor(57); }

 private:
  fs::path path_;
  std::ofstream out_;
};

std::string Hex(unsigned v) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << v;
  return s.str();
}

// A temporary directory for the tools' files.
class ToolDirTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.ok()); }

  // Runs a tool and fails the test, with its output, unless it exits 0.
  void Tool(const std::vector<std::string>& args) {
    int rc = RunTool(args, log);
    ASSERT_EQ(rc, 0) << args[0] << " failed (" << (rc < 0 ? "not found: install it" : "exit") << " " << rc << "):\n"
                     << ReadFile(log);
  }

  testing::TempDir temp{"gpasm"};
  const fs::path dir = temp.path();
  const fs::path log = dir / "tools.log";
};

class GpasmInteropTest : public ToolDirTest,
                         public ::testing::WithParamInterface<std::tuple<const Program*, const Format*>> {};

TEST_P(GpasmInteropTest, LoadsAsTheSourceSaysAndSavesWhatSrecordReadsBack) {
  const Program& p = *std::get<0>(GetParam());
  const Format& f = *std::get<1>(GetParam());
  const DeviceInfo& device = Device(p.device);
  const fs::path source = fs::path(VORNIX_SOURCE_DIR) / "tests/hexfile/asm" / p.source;
  const fs::path original = dir / "prog.hex";  // gpasm names its output .hex

  std::vector<std::string> assemble = {"gpasm"};
  assemble.insert(assemble.end(), f.options.begin(), f.options.end());
  assemble.insert(assemble.end(), {"-o", original.string(), source.string()});
  ASSERT_NO_FATAL_FAILURE(Tool(assemble));
  const std::string text = ReadFile(original);
  if (f.options.empty()) {
    EXPECT_EQ(text.rfind(":020000040000FA", 0), 0u) << text;
  }

  // Load.
  Buffer b = BufferFor(device);
  b.program.fill(0x1111);
  HexLoadResult r = LoadFile(original, "prog.hex", b, device, false);
  ASSERT_FALSE(r.error) << r.error->text;
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_FALSE(r.damagedRecord) << r.damagedRecord->text;
  EXPECT_TRUE(r.tone);
  for (int a = 0; a <= b.programTop; ++a) {
    auto it = p.words.find(a);
    ASSERT_EQ(b.program[a], it != p.words.end() ? it->second : kErasedWord) << "word " << Hex(a);
  }
  EXPECT_TRUE(r.configLoaded);
  EXPECT_EQ(b.config, p.config) << Hex(b.config);
  EXPECT_EQ(r.idChanged, p.id.has_value());
  std::array<int, 4> id = p.id.value_or(std::array<int, 4>{0x3F7F, 0x3F7F, 0x3F7F, 0x3F7F});
  for (int n = 0; n < 4; ++n) EXPECT_EQ(b.id[n], id[n]) << "ID" << n;
  if (HasDataEeprom(device)) {
    for (int c = 0; c < 64; ++c) {
      int expected = c < static_cast<int>(p.eeprom.size()) ? p.eeprom[c] : kErasedEepromByte;
      ASSERT_EQ(b.eeprom[c], expected) << "EEPROM " << c;
    }
  }

  // Save, and compare through srecord with the original, gaps filled with
  // erased words, the ID as the writer lays it out.
  const fs::path saved = dir / "SAVED.HEX";
  PlainFileSink sink(saved);
  HexSaveResult s = SaveHexFile("saved.hex", sink, b, device, false, false, {});
  ASSERT_FALSE(s.error) << s.error->text;
  ASSERT_TRUE(s.written);

  const std::string programEnd = Hex(2 * (b.programTop + 1));
  const std::string orig = original.string();
  std::vector<std::string> expect = {
      "srec_cat", orig,   "-Intel",   "-crop",   "0",  programEnd, "-generate", "0",      programEnd, "-repeat-data",
      "0xFF",     "0x3F", "-exclude", "-within", orig, "-Intel",   "-generate", "0x4000", "0x4008",   "-repeat-data"};
  for (int n = 0; n < 4; ++n) {
    expect.push_back(Hex((id[n] & 0xFF) | 0x80));
    expect.push_back("0x3F");
  }
  expect.insert(expect.end(), {orig, "-Intel", "-crop", "0x400E", "0x4010"});
  if (HasDataEeprom(device)) {
    expect.insert(expect.end(), {orig, "-Intel", "-crop", "0x4200", "0x4280", "-generate", "0x4200", "0x4280",
                                 "-repeat-data", "0xFF", "0x00", "-exclude", "-within", orig, "-Intel"});
  }
  const fs::path expected = dir / "EXPECTED.HEX";
  expect.insert(expect.end(), {"-o", expected.string(), "-Intel"});
  ASSERT_NO_FATAL_FAILURE(Tool(expect));
  ASSERT_NO_FATAL_FAILURE(Tool({"srec_cmp", saved.string(), "-Intel", expected.string(), "-Intel"}));

  // The program words also compare directly, over the original's own bytes.
  ASSERT_NO_FATAL_FAILURE(Tool({"srec_cmp", saved.string(), "-Intel", "-crop", "-within", orig, "-Intel", "-crop", "0",
                                programEnd, orig, "-Intel", "-crop", "0", programEnd}));

  // With the data EEPROM page showing, only the DE bytes come in.
  if (HasDataEeprom(device)) {
    Buffer e = BufferFor(device);
    e.eeprom.fill(0x22);
    HexLoadResult er = LoadFile(original, "prog.hex", e, device, true);
    ASSERT_TRUE(er.finished);
    EXPECT_TRUE(er.tone);
    for (int c = 0; c < 64; ++c) {
      int expectedCell = c < static_cast<int>(p.eeprom.size()) ? p.eeprom[c] : 0x22;
      ASSERT_EQ(e.eeprom[c], expectedCell) << "EEPROM " << c;
    }
    EXPECT_EQ(e.program[0], kErasedWord);
  }
}

// What a load leaves in the buffer, as one comparable text.
std::string BufferImage(const Buffer& b) {
  std::ostringstream s;
  for (int a = 0; a <= b.programTop; ++a) s << Hex(static_cast<std::uint16_t>(b.program[a])) << ' ';
  s << "\nEEPROM";
  for (int c = 0; c < 64; ++c) s << ' ' << Hex(static_cast<std::uint16_t>(b.eeprom[c]));
  s << "\nID";
  for (int n = 0; n < 4; ++n) s << ' ' << Hex(static_cast<std::uint16_t>(b.id[n])) << '/' << b.idText[n];
  s << "\nconfig " << Hex(b.config);
  return s.str();
}

// The records of a file in reverse order, the end record still last.
std::string Reversed(const std::string& text, const char* newline) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  std::string out;
  if (lines.empty()) return out;
  for (auto it = lines.rbegin() + 1; it != lines.rend(); ++it) out += *it + newline;
  return out + lines.back() + newline;
}

// However srecord cuts a gpasm-built file into records (one byte each, odd
// lengths that put the records after them at odd addresses, eight bytes off
// the data EEPROM's eight-cell grid, the longest record there is), whatever
// the line ends and the order of the records, the buffer comes out the same.
// The filled variant has the ID, the reserved words and the configuration
// word in single 16-byte records.
TEST_F(ToolDirTest, EveryRecordLayoutOfOneFileLoadsToTheSameBuffer) {
  const DeviceInfo& device = Device("16C84");
  const fs::path source = fs::path(VORNIX_SOURCE_DIR) / "tests/hexfile/asm/blink84.asm";
  const fs::path original = dir / "prog.hex";
  ASSERT_NO_FATAL_FAILURE(Tool({"gpasm", "-o", original.string(), source.string()}));

  auto load = [&](const std::string& text, bool eepromPage) {
    Buffer b = BufferFor(device);
    b.eeprom.fill(0x22);
    std::istringstream in(text);
    HexLoadResult r = LoadHexFile("prog.hex", in, b, device, eepromPage);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(r.damagedRecord);
    EXPECT_TRUE(r.messages.empty());
    return BufferImage(b);
  };
  const std::string want = load(ReadFile(original), false);
  const std::string wantEeprom = load(ReadFile(original), true);
  ASSERT_NE(want.find("0x2804 "), std::string::npos) << "the program is in the reference";

  for (bool filled : {false, true}) {
    for (int size : {1, 7, 8, 16, 32, 255}) {
      for (const char* ending : {"nl", "crlf"}) {
        SCOPED_TRACE(::testing::Message()
                     << "block size " << size << ", " << ending << (filled ? ", reserved words filled" : ""));
        const fs::path out = dir / "out.hex";
        std::vector<std::string> args = {"srec_cat", original.string(), "-Intel"};
        if (filled) args.insert(args.end(), {"-fill", "0xFF", "0x4008", "0x400E"});
        args.insert(args.end(), {"-o", out.string(), "-Intel", "-Output_Block_Size=" + std::to_string(size),
                                 std::string("-line-termination=") + ending});
        ASSERT_NO_FATAL_FAILURE(Tool(args));
        const std::string text = ReadFile(out);
        ASSERT_EQ(text.find("\r\n") != std::string::npos, std::string(ending) == "crlf");
        const std::string reversed = Reversed(text, std::string(ending) == "crlf" ? "\r\n" : "\n");
        EXPECT_EQ(load(text, false), want);
        EXPECT_EQ(load(reversed, false), want) << "records in reverse order";
        EXPECT_EQ(load(text, true), wantEeprom) << "data EEPROM page";
        EXPECT_EQ(load(reversed, true), wantEeprom) << "data EEPROM page, reverse order";
      }
    }
  }
}

std::vector<const Program*> AllPrograms() {
  std::vector<const Program*> v;
  for (const Program& p : kPrograms) v.push_back(&p);
  return v;
}
std::vector<const Format*> AllFormats() {
  std::vector<const Format*> v;
  for (const Format& f : kFormats) v.push_back(&f);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Sources, GpasmInteropTest,
                         ::testing::Combine(::testing::ValuesIn(AllPrograms()), ::testing::ValuesIn(AllFormats())),
                         [](const auto& test) {
                           std::string name = fs::path(std::get<0>(test.param)->source).stem().string();
                           return name + "_" + std::get<1>(test.param)->name;
                         });

}  // namespace
}  // namespace vornix
