// info FILE.HEX: what a part programmed from the file would hold, without a
// programmer: the checksum under each code protection the device offers, the
// ID and the configuration word field by field.
#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "buffer/checksum.h"
#include "cli/config_text.h"
#include "cli/hex_input.h"
#include "cli/subcommands.h"

namespace vornix::cli {

// Ends in one of three ways: a load that did not finish returns kExitUsage with messages only, one
// that finished with complaints gives the whole report but still kExitUsage, and a usable file
// gives kExitSuccess. The device pointer is dereferenced at once, so it must be set.
int RunInfo(const CliOptions& options, Console& console, Json& json) {
  Session session;
  const DeviceInfo& device = *options.device;
  PrepareSession(session, device);
  const HexInput input = LoadHexInto(session, options.file);
  ShowLoad(input, console, json);
  // Stored before the early return, so that the document of a failed load still carries what the
  // loader said.
  Json messages = Json::MakeArray();
  for (const std::string& line : input.lines) messages.Push(line);
  json.Set("messages", messages);
  if (!input.read) return kExitUsage;

  const Buffer& b = session.buffer;
  int used = 0;
  // programTop is the last address, not a count, hence the inclusive bound here and the + 1 where
  // words are reported: a top of 0x3FF means 1024 words.
  for (int a = 0; a <= b.programTop; ++a)
    if (b.program[static_cast<std::size_t>(a)] != kErasedWord) ++used;

  console.Out(fmt::format("File: {}", input.fileName));
  console.Out(fmt::format("Device: PIC{}", session.deviceName));
  console.Out(fmt::format("Program memory: {} words, {} not erased", b.programTop + 1, used));
  Json checksums = Json::MakeObject();
  for (ProtectChoice choice : OfferedProtectChoices(device)) {
    const bool files = choice == session.protectChoice;
    // For the choice already in force the configuration word is used untouched; ChecksumUnder
    // would first pass it through ProtectClick.
    const std::uint16_t sum = files ? SessionChecksum(session) : ChecksumUnder(session, choice);
    console.Out(fmt::format("Checksum: {} (code protection {}{})", ChecksumText(sum), ProtectChoiceText(choice),
                            files ? ", as the file has it" : ""));
    checksums.Set(std::string(ProtectChoiceText(choice)), ChecksumText(sum));
  }
  console.Out(fmt::format("ID: {}", JoinedIdText(b)));
  if (HasDataEeprom(device)) {
    int programmed = 0;
    // eepromSize is a count, unlike programTop, so the bound is exclusive.
    for (int a = 0; a < b.eepromSize; ++a)
      if (b.eeprom[static_cast<std::size_t>(a)] != kErasedEepromByte) ++programmed;
    console.Out(fmt::format("Data EEPROM: {} bytes, {} not erased", b.eepromSize, programmed));
    json.Set("eeprom_bytes_not_erased", programmed);
  }
  const auto fields = DecodeConfigWord(b.config, device);
  // Only the low 14 bits are shown: 0xFFFF would print as 3FFF.
  console.Out(fmt::format("Configuration word: {:04X}", b.config & 0x3FFF));
  for (const std::string& line : ConfigFieldLines(fields)) console.Out(line);

  json.Set("program_words", b.programTop + 1);
  json.Set("program_words_not_erased", used);
  json.Set("checksum", ChecksumText(SessionChecksum(session)));
  json.Set("protection", std::string(ProtectChoiceText(session.protectChoice)));
  json.Set("checksums", std::move(checksums));
  json.Set("id", JoinedIdText(b));
  json.Set("config", ConfigJson(b.config, fields));
  return input.usable ? kExitSuccess : kExitUsage;
}

}  // namespace vornix::cli
