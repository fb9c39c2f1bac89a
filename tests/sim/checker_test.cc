// The strict host: what the protocol checker and the firmware's parameter
// checks record, and that a host doing things right leaves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "sim_rig.h"

namespace vornix::sim::testing {
namespace {

// Register-level moves of a host, on a programmer that has just been reset.
struct Host {
  // Held by reference, so the simulator must outlive the Host; each case builds both side by side,
  // the simulator first.
  SimulatedProgrammer& sim;
  void Control(std::uint8_t v) { sim.WriteControl(v); }
  void Data(std::uint8_t v) { sim.WriteData(v); }
  // A status read is also how the checker learns that the host saw the acknowledge move, so
  // leaving one out changes what gets recorded.
  std::uint8_t Status() { return sim.ReadStatus(); }
  // Polls until the acknowledge reads `ack` (a bounded wait: a test must not hang).
  void Await(bool ack) {
    // Returns on the first reading whose bit 0x08 matches `ack`, after at most 100 reads. On a
    // timeout ADD_FAILURE marks the test failed without leaving it, so the moves after it still
    // run.
    for (int i = 0; i < 100; ++i)
      if (((Status() & 0x08) != 0) == ack) return;
    ADD_FAILURE() << "the acknowledge never read " << ack;
  }
  // One byte by the book: ready, data, strobe, acknowledged, strobe down.
  void Byte(std::uint8_t v) {
    // The wait comes first because the method ends with the strobe falling and never looks for the
    // release of its own byte. For every byte but the first, this is the read that sees the
    // previous acknowledge end.
    Await(false);
    // The data must be on the lines before the strobe rises and stay there while it is high.
    Data(v);
    Control(0x01);
    Await(true);
    Control(0x00);
  }
};

// One way to drive the registers and what the checker should make of it.
struct HandshakeCase {
  const char* name;
  std::function<void(Host&)> run;
  // A substring to be found in the single violation.
  const char* recorded;  // nullptr: nothing may be recorded
};

TEST(ProtocolChecker, RecordsEachHandshakeBreakOnce) {
  const HandshakeCase cases[] = {
      {"bytes by the book",
       [](Host& h) {
         // The firmware takes bytes in pairs, low half first. 0x33, 0x00 makes an unknown command
         // that asks for no answer, so 0x44 may follow at once as the first half of the next pair.
         h.Byte(0x33);
         h.Byte(0x00);
         h.Byte(0x44);
       },
       nullptr},
      {"data changed while STROBE is high",
       [](Host& h) {
         // Set before the strobe, so this write is allowed and becomes the "from" value of the
         // message. Only the later move to 0x34 counts, which is why exactly one violation is
         // expected from three data writes.
         h.Data(0x12);
         h.Control(0x01);
         h.Data(0x12);  // the same value again is no change
         h.Data(0x34);
       },
       "data changed from 0x12 to 0x34 while STROBE is high"},
      {"STROBE raised with the lines turned round",
       [](Host& h) {
         // Turning the lines round with the strobe low is allowed. The break is the next write,
         // where bit 0 rises while bit 5 is still set.
         h.Control(0x20);
         h.Control(0x21);
       },
       "STROBE raised with the data lines turned round"},
      {"lines turned round while STROBE is high",
       [](Host& h) {
         // The reverse order of the case before: the strobe is already high when bit 5 gets set,
         // and that is recorded with a different text.
         h.Control(0x01);
         h.Control(0x21);
       },
       "data lines turned round (control bit 5 set) while STROBE is high"},
      {"byte sent before the previous acknowledge ended",
       [](Host& h) {
         // The moves of Byte() written out by hand, so that the wait for a low acknowledge between
         // the two bytes can be left out.
         h.Data(0x33);
         h.Control(0x01);
         h.Await(true);
         h.Control(0x00);
         h.Data(0x00);
         h.Control(0x01);  // no status read showed the acknowledge fall
       },
       "byte sent before the acknowledge of the previous one ended"},
      {"byte sent while the programmer still answers",
       [](Host& h) {
         h.Byte(0xDC);  // serial number: one word to answer
         h.Byte(0x00);
         // Seeing the acknowledge fall first rules out the violation of the case above, so the
         // unanswered word is the only thing wrong with the next strobe.
         h.Await(false);
         h.Data(0x08);
         h.Control(0x01);
       },
       "byte sent while the programmer still had 1 words to answer"},
      {"data lines read without being turned round", [](Host& h) { (void)h.sim.ReadData(); },
       "data lines read without being turned round"},
  };
  for (const HandshakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new simulator for each case, so no violation, strobe level or half-sent pair carries over
    // into the next one.
    SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), {});
    Host h{sim};
    h.Control(0x00);  // the select line the port powered up with falls: a reset
    c.run(h);
    if (c.recorded == nullptr) {
      EXPECT_TRUE(sim.violations().empty()) << Joined(sim.violations());
      continue;
    }
    // Exactly one: a break must not set off a second record as well. The ASSERT also guards the
    // [0] below, and when it fails it ends the whole test, so the cases after it don't run.
    ASSERT_EQ(sim.violations().size(), 1u) << Joined(sim.violations());
    EXPECT_NE(sim.violations()[0].find(c.recorded), std::string::npos) << sim.violations()[0];
    // Each record opens with the number of transfers done so far, which places it in the exchange.
    EXPECT_TRUE(sim.violations()[0].starts_with("after transfer ")) << sim.violations()[0];
  }
}

// What the firmware takes as parameters, sent through the program's own link.
struct ParameterCase {
  const char* name;
  std::function<void(LinkPort&)> send;
  const char* recorded;
};

TEST(FirmwareParameters, EachOutOfPlaceParameterIsRecorded) {
  const ParameterCase cases[] = {
      {"read program, 3 blocks",
       [](LinkPort& l) {
         // 3 lies inside the range of 2 to 16 but is not one of the four sizes, so a plain range
         // check would let it through.
         SendCommand(l, Command::ReadProgram);
         SendByte(l, 3);
       },
       "ReadProgram: block count 3 (expected 2, 4, 8 or 16)"},
      {"blank check, no blocks",
       [](LinkPort& l) {
         SendCommand(l, Command::BlankCheckProgram);
         SendByte(l, 0);
       },
       "BlankCheckProgram: block count 0"},
      {"write program, 17 blocks",
       [](LinkPort& l) {
         // 17 is one above the largest count, and the next case takes 0, one below the smallest.
         SendCommand(l, Command::WriteProgram);
         SendByte(l, 17);
       },
       "WriteProgram: block count 17 (expected 1 to 16)"},
      {"write program, no blocks",
       [](LinkPort& l) {
         SendCommand(l, Command::WriteProgram);
         SendByte(l, 0);
       },
       "WriteProgram: block count 0"},
      {"write program, class pair of neither form",
       [](LinkPort& l) {
         SendCommand(l, Command::WriteProgram);
         // A valid block count, so that the class pair behind it is the only thing to record. 100
         // and 0 each belong to a legal pair, 100, 1 or 1, 0, but not to the same one: the two
         // bytes have to be judged together.
         SendByte(l, 1);
         SendByte(l, 100);
         SendByte(l, 0);
       },
       "WriteProgram: class pair 100, 0 (expected 100, 1 or 1, 0)"},
      {"configuration word, class pair",
       [](LinkPort& l) {
         // This command has no block count; the class pair follows the command code directly.
         SendCommand(l, Command::WriteConfigWord);
         SendByte(l, 1);
         SendByte(l, 1);
       },
       "WriteConfigWord: class pair 1, 1"},
      {"ID locations, class pair",
       [](LinkPort& l) {
         SendCommand(l, Command::WriteIdLocations);
         SendByte(l, 0);
         SendByte(l, 0);
       },
       "WriteIdLocations: class pair 0, 0"},
      {"read EEPROM, 2 blocks",
       [](LinkPort& l) {
         SendCommand(l, Command::ReadDataEeprom);
         SendByte(l, 2);
       },
       "ReadDataEeprom: block count 2 (expected 1)"},
      {"write EEPROM, 0 blocks",
       [](LinkPort& l) {
         SendCommand(l, Command::WriteDataEeprom);
         SendByte(l, 0);
         // The correct marker, so the block count of 0 stays the only violation. The next case
         // turns this round, with a good count of 1 and a wrong marker.
         SendByte(l, 100);
       },
       "WriteDataEeprom: block count 0 (expected 1)"},
      {"write EEPROM without the marker",
       [](LinkPort& l) {
         SendCommand(l, Command::WriteDataEeprom);
         SendByte(l, 1);
         SendByte(l, 99);
       },
       "WriteDataEeprom: 99 after the block count (expected the marker 100)"},
      {"announcement, bad option",
       [](LinkPort& l) {
         SendCommand(l, Command::SelectBidirectional);
         SendByte(l, 0x12);
       },
       "SelectBidirectional: status option 0x12 (expected 0x5A or 0xA5)"},
      {"power down, bad option",
       [](LinkPort& l) {
         SendCommand(l, Command::PowerDown);
         SendByte(l, 0x00);
       },
       "PowerDown: status option 0x00"},
      {"erase, unknown area",
       [](LinkPort& l) {
         SendCommand(l, Command::EraseStep);
         // SendPair puts the area in the low byte and the step in the high byte of one transfer.
         // Step 1 is a valid first step, which leaves area 4 as the only fault.
         SendPair(l, 4, 1);
       },
       "EraseStep: area 4 (expected 2 or 3)"},
      {"erase, unknown step",
       [](LinkPort& l) {
         SendCommand(l, Command::EraseStep);
         SendPair(l, 2, 3);
       },
       "EraseStep: step 3 for area 2 (expected 1, then 7)"},
      {"erase, step 7 alone",
       [](LinkPort& l) {
         // Nothing but the start-up went before, so no step 1 is pending for any area.
         SendCommand(l, Command::EraseStep);
         SendPair(l, 3, 7);
       },
       "EraseStep: step 7 of area 3 without its step 1 just before"},
      {"erase, step 7 of the other area",
       [](LinkPort& l) {
         SendCommand(l, Command::EraseStep);
         // A valid step 1, but for area 2. The step 7 that follows names area 3, and the mismatch
         // must be recorded once, under step 7, and not a second time for the abandoned step 1.
         SendPair(l, 2, 1);
         SendCommand(l, Command::EraseStep);
         SendPair(l, 3, 7);
       },
       "EraseStep: step 7 of area 3 without its step 1 just before"},
      {"erase, step 1 then another command",
       [](LinkPort& l) {
         SendCommand(l, Command::EraseStep);
         SendPair(l, 2, 1);
         // Any other command breaks the pair of steps. This one is valid and its answer is taken
         // in full, so it adds no violation of its own.
         ReadFirmwareSerialNumber(l);
       },
       "EraseStep: step 1 of area 2 not followed by its step 7"},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig("part=16C84");
    // Set before anything is sent, since each case leaves a violation in the simulator on purpose.
    rig.expectViolations = true;
    ASSERT_TRUE(rig.StartUp());
    c.send(rig.link);
    // The count covers the start-up as well, so this also shows that StartUp() left nothing
    // behind.
    ASSERT_EQ(rig.sim().violations().size(), 1u) << Joined(rig.sim().violations());
    EXPECT_NE(rig.sim().violations()[0].find(c.recorded), std::string::npos) << rig.sim().violations()[0];
  }
}

TEST(FirmwareParameters, EveryExchangeOfTheLinkIsClean) {
  for (const char* port : {"port=bidirectional", "port=standard"}) {
    // The status choice goes into the power-down and announcement commands as an option byte, 0x5A
    // for on and 0xA5 for off, so both legal values get sent.
    for (bool status : {true, false}) {
      SCOPED_TRACE(::testing::Message() << port << (status ? ", status on" : ", status off"));
      for (const char* part : {"16C84", "16C74"}) {
        Rig rig(std::string("part=") + part + "," + port);
        ASSERT_TRUE(rig.StartUp(status));
        // Selects the class pair the write commands send: 100, 1 for the EEPROM part and 1, 0 for
        // the EPROM part.
        const bool eeprom = rig.part().device().family == Family::Eeprom;
        const int top = rig.part().programWords() - 1;
        ReadProgramMemory(rig.link, top);
        BlankCheck(rig.link, top);
        // The count comes from the part: 1024 / 256 = 4 blocks for the 16C84 and 4096 / 256 = 16
        // for the 16C74. The vector has 4096 words, enough for the larger of the two.
        ProgramProgramMemory(rig.link, (top + 1) / 256, eeprom, std::vector<std::uint16_t>(4096, 0x3FFF));
        ProgramProgramMemory(rig.link, 1, eeprom, std::vector<std::uint16_t>(256, 0x3FFF));  // a narrowed write
        ReadConfigurationMemory(rig.link);
        ReadDataEeprom(rig.link, 64);
        ProgramDataEeprom(rig.link, std::vector<std::uint8_t>(64, 0xFF));
        ProgramConfigurationWord(rig.link, eeprom, 0xFF, 0xFF);
        ProgramIdLocations(rig.link, eeprom, {1, 2, 3, 4});
        DisableCodeProtection(rig.link);
        EraseProgramArea(rig.link);
        EraseDataArea(rig.link);
        ReadFirmwareSerialNumber(rig.link);
        ShellPowerDown(rig.link, status);
        // Has to follow the power-down, because a powered-down programmer answers nothing until a
        // reset. Without it the ExitPowerDown below would find no live programmer.
        ShellReturn(rig.link, status);
        EXPECT_TRUE(ExitPowerDown(rig.link, status));
        EXPECT_TRUE(rig.sim().violations().empty()) << Joined(rig.sim().violations());
      }
    }
  }
}

TEST(ProtocolChecker, NothingIsRecordedWhileTheCableIsOut) {
  ProgrammerSettings s;
  // The cable counts as pulled before the first transfer, so none of the writes below reaches the
  // programmer.
  s.pullAfter = 0;
  SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), s);
  sim.WriteControl(0x01);
  // With the cable in, this would be a data change under a high strobe, and the next write a turn
  // of the lines under a high strobe.
  sim.WriteData(0x55);
  sim.WriteControl(0x21);
  (void)sim.ReadData();
  EXPECT_TRUE(sim.violations().empty()) << Joined(sim.violations());
}

TEST(ProtocolChecker, KeepsTheFirstHundredCountsAllAndLogsThemToTheFile) {
  const std::string path = (std::filesystem::temp_directory_path() / "vornix-checker.log").string();
  SimulatedProgrammer sim(PartModel(*FindDeviceByName("16C84")), {});
  // Attached before the first register write, so that the reset caused by that write becomes the
  // first line of the file.
  ASSERT_TRUE(sim.wireRecorder().WriteTo(path).ok());
  sim.WriteControl(0x00);
  // Bit 5 is clear, so each of the 150 reads is a violation of its own.
  for (int i = 0; i < 150; ++i) (void)sim.ReadData();
  // The list in memory stops growing at kViolationsKept, while the log's count goes on to 150.
  EXPECT_EQ(sim.violations().size(), kViolationsKept);
  EXPECT_EQ(sim.violationLog().count(), 150u);
  // The simulator still has the file open, so the lines have to be pushed out before a second
  // stream reads them.
  sim.wireRecorder().Flush();
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u + 150u);  // the reset, then each violation
  EXPECT_EQ(lines[0], "RESET");
  // Transfer 0, because the host never sent a byte.
  EXPECT_EQ(lines[1], "VIOLATION after transfer 0: data lines read without being turned round (control bit 5 clear)");
  sim.ClearViolations();
  EXPECT_TRUE(sim.violations().empty());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vornix::sim::testing
