/*
 * Fills a session's buffer and works out checksums from it. PrepareSession puts the device in
 * force and erases, and LoadHexInto then reads a file over that state and sets the protection
 * choice from the configuration word. The buffer and that choice are the state the functions
 * share, so both have to be settled before a checksum is asked for.
 */
#include "cli/hex_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "buffer/checksum.h"
#include "buffer/id_editor.h"
#include "cli/message_lines.h"
#include "hexio/hex_files.h"
#include "platform/files.h"

namespace vornix::cli {

void PrepareSession(Session& session, const DeviceInfo& device) {
  Buffer& b = session.buffer;
  session.deviceIndex = static_cast<std::int16_t>(device.index);
  session.deviceName = RefreshDeviceName(device.index);
  ApplyDeviceToBuffer(b, ApplyDevice(device, b.programTop, b.eepromSize));
  b.reserved.fill(0x3FFF);
  b.config = kErasedConfig;
  (void)ClearId(b, false);
  (void)EraseProgram(b);
  (void)EraseEeprom(b);
  // Holds until LoadHexInto derives the choice from the loaded configuration word.
  session.protectChoice = ProtectChoice::Off;
}

namespace {

// Why `path` could not be read, in the system's words: the errno of what
// looking at it meets. Empty when nothing there explains it (the loader's
// own text does then).
std::string WhyUnreadable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  // stat succeeds on a directory and access may too, so without this test a directory would come
  // back with no reason at all.
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

HexInput LoadHexInto(Session& session, const std::string& path) {
  HexInput in;
  const DeviceInfo& device = session.CurrentDevice();
  HexLoadResult r;
  std::optional<std::string> onDisk;
  if (path == kStandardStream) {
    r = LoadHexFile(path, std::cin, session.buffer, device, false, HexNameRule::AnyName);
    // badbit marks a real read failure, whereas an ordinary end of input sets only the eof and
    // fail bits. It replaces whatever error the loader reported.
    if (std::cin.bad()) r.error = RunTimeErrorFor(runtime_error::kDeviceIoError);
  } else {
    const auto found = ResolveCaseBlind(path);
    // A name that does not resolve still goes to the loader, which says why
    // in its own words.
    const std::string at = found.ok() ? *found : path;
    if (found.ok()) onDisk = *found;
    r = LoadHexFileAt(at, path, session.buffer, device, false, HexNameRule::AnyName);
  }
  // onDisk stays empty for standard input and for a name that did not resolve; the loader's name
  // is used then.
  in.fileName = onDisk ? *onDisk : r.fileName;  // the path as it is on disk
  for (const HexMessage& m : r.messages) {
    auto lines = FormatMessage(m.title, m.text);
    in.lines.insert(in.lines.end(), lines.begin(), lines.end());
  }
  if (r.error) {
    in.runTimeError = r.error;
    // A file that happens to be named "-" says nothing about the stream, so standard input goes
    // straight to the loader's text.
    std::string why = path == kStandardStream ? std::string() : WhyUnreadable(path);
    if (why.empty()) why = r.error->text;
    in.fileError = fmt::format("{}: {}", path == kStandardStream ? "standard input" : path, why);
  }
  if (r.damagedRecord) {
    auto lines = FormatMessage(r.damagedRecord->title, r.damagedRecord->text);
    in.lines.insert(in.lines.end(), lines.begin(), lines.end());
  }
  in.read = r.finished;
  // Stricter than `read`: a load that finishes with one message is read but not usable, and
  // RunInfo then prints its full report yet returns kExitUsage.
  in.usable = r.finished && r.messages.empty() && !r.error && !r.damagedRecord;
  // Runs after a failed load too, so the choice matches whatever configuration word the buffer now
  // holds.
  session.protectChoice = ConfigToControls(session.buffer.config, device).protect;
  return in;
}

void ShowLoad(const HexInput& input, Console& console, Json& json) {
  for (const std::string& line : input.lines) console.Out(line);
  if (!input.fileError.empty()) console.Err("vornix-cli: " + input.fileError);
  if (input.runTimeError) {
    json.Set("error", input.fileError);
    json.Set("error_number", input.runTimeError->number);
  }
}

void ApplyIdOption(Session& session, const std::string& id) {
  if (id == "CHECKSUM") {
    // The text is computed from the buffer as it stands now, so the file has to be loaded first.
    TrackChecksum(session.buffer, ChecksumText(SessionChecksum(session)));
    return;
  }
  const IdEntry entry = CheckIdEntry(id);
  if (entry.verdict == IdEntryVerdict::Accepted) SetId(session.buffer, entry.ids);
}

void ApplySerialId(Session& session, std::uint16_t serial) { TrackChecksum(session.buffer, ChecksumText(serial)); }

std::uint16_t SessionChecksum(const Session& session) {
  return Checksum(session.buffer, session.CurrentDevice(), session.protectChoice);
}

std::uint16_t ChecksumUnder(const Session& session, ProtectChoice choice) {
  const DeviceInfo& device = session.CurrentDevice();
  // The configuration word is rewritten in a copy, so trying out several choices leaves the
  // session unchanged.
  Buffer copy = session.buffer;
  copy.config = ProtectClick(copy.config, device, choice);
  return Checksum(copy, device, choice);
}

}  // namespace vornix::cli
