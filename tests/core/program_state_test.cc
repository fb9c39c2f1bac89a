/*
 * Pins the values a default-constructed ProgramState holds before a command line or settings file
 * touches it. Numbers and strings go through two tables, so a failure names the field that
 * differs.
 */
#include "core/program_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vornix {
namespace {

TEST(ProgramState, StartValues) {
  const ProgramState s;
  struct Number {
    std::string_view name;
    std::int64_t actual, expected;
  };
  // Fields of several types, flags included, are widened to std::int64_t so that one loop can
  // compare them. A flag reads as 0 or 1, which is why statusEnabled expects 1.
  const Number numbers[] = {
      {"programTop", s.session.buffer.programTop, 4095},
      {"eepromSize", s.session.buffer.eepromSize, 64},
      {"requestedDevice", s.requestedDevice, 6},
      {"portChoice", s.portChoice, 0},
      {"statusEnabled", s.session.link.statusEnabled, 1},
      {"DemoMode", s.session.DemoMode, 0},
      {"bypassSplash", s.bypassSplash, 0},
      {"idFromSettings", s.idFromSettings, 0},
      {"autoProgramEeprom", s.session.autoProgramEeprom, 0},
      {"smartAlgorithm", s.session.smartAlgorithm, 0},
      {"trackChecksum", s.session.trackChecksum, 0},
      {"topFileOptions", s.topFileOptions, 0},
      {"confirmOverwrite", s.confirmOverwrite, 0},
      {"ConfigBuffer", s.session.buffer.config, 0x3FFF},
      {"ReservedBuffer[0]", s.session.buffer.reserved[0], 0x3FFF},
      {"ReservedBuffer[2]", s.session.buffer.reserved[2], 0x3FFF},
      {"lptBase[0]", s.lptBase[0], 0},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.actual, n.expected) << n.name;

  // The member actual is a reference into s, so the table must not outlive it; both live to the
  // end of the test.
  struct Text {
    std::string_view name;
    const std::string& actual;
    std::string_view expected;
  };
  const Text texts[] = {
      {"hexFileName", s.hexFileName, ""},
      {"portTypeText", s.portTypeText, ""},
      {"newline", s.session.newline, "\r\n"},
  };
  for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
}

}  // namespace
}  // namespace vornix
