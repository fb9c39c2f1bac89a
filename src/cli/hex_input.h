// The buffer of one session, as the commands fill it: the device put into
// force on an erased buffer, a HEX file loaded into it, the ID the command
// line asks for, and the checksum a part programmed from it would show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "cli/json.h"
#include "cli/output.h"
#include "device/catalogue.h"
#include "device/config_word.h"
#include "operations/session.h"

namespace vornix::cli {

// The device in force on the session, with everything erased: program
// memory, data EEPROM, the configuration word 0x3FFF, the ID cleared, the
// reserved words 0x3FFF.
void PrepareSession(Session& session, const DeviceInfo& device);

struct HexInput {
  bool usable = false;             // the whole file was read, with no damaged record
  bool read = false;               // the load ran to its end (a damaged record still reads)
  std::vector<std::string> lines;  // what the load had to say, as "TITLE: text" lines
  std::string fileName;            // hexFileName: the name as given, in capitals
  // The file could not be opened or read: "nofile.hex: No such file or
  // directory", for standard error, and the run-time error behind it.
  std::string fileError;
  std::optional<RunTimeError> runTimeError;
};

// The name that stands for standard input (info, program, verify,
// production) or standard output (read).
inline constexpr std::string_view kStandardStream = "-";

// LoadHexFile for the session's device, the file found case-blind as the
// window finds it, under any name; "-" reads standard input. The file is
// usable when the load finished without any message: a file larger than the
// device, a run-time error or a damaged record all make it a bad file for a
// script, which cannot answer the warning the window shows. The
// code-protection choice follows the configuration word of the file.
HexInput LoadHexInto(Session& session, const std::string& path);

// What a load had to say: its lines on standard output, a file that could
// not be read on standard error and as the JSON's "error" with its
// run-time error number.
void ShowLoad(const HexInput& input, Console& console, Json& json);

// The ID of --id: "CHECKSUM" (the ID editor's CHECKSUM button) or eight
// hex digits (its OK), already checked.
void ApplyIdOption(Session& session, const std::string& id);

// The ID locations carry `serial`: its four hex digits, one per location,
// ID0 the most significant, as the checksum tracking lays out a checksum.
void ApplySerialId(Session& session, std::uint16_t serial);

// The checksum of the buffer under the chosen code protection.
std::uint16_t SessionChecksum(const Session& session);

// The checksum a part would show if programmed from the buffer with
// `choice`: the word as the option button would rewrite it.
std::uint16_t ChecksumUnder(const Session& session, ProtectChoice choice);

}  // namespace vornix::cli
