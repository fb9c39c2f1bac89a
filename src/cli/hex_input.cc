#include "cli/hex_input.h"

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
  session.protectChoice = ProtectChoice::Off;
}

HexInput LoadHexInto(Session& session, const std::string& path) {
  HexInput in;
  const DeviceInfo& device = session.CurrentDevice();
  const auto found = ResolveCaseBlind(path);
  // A name that does not resolve still goes to the loader, which says why in
  // its own words (and checks the extension first, as the window does).
  const std::string at = found.ok() ? *found : path;
  const HexLoadResult r = LoadHexFileAt(at, path, session.buffer, device, false);
  in.fileName = found.ok() ? *found : r.fileName;  // the path as it is on disk
  for (const HexMessage& m : r.messages) {
    auto lines = FormatMessage(m.title, m.text);
    in.lines.insert(in.lines.end(), lines.begin(), lines.end());
  }
  if (r.error) in.lines.push_back(fmt::format("ERROR {}: {}", r.error->number, r.error->text));
  if (r.damagedRecord) {
    auto lines = FormatMessage(r.damagedRecord->title, r.damagedRecord->text);
    in.lines.insert(in.lines.end(), lines.begin(), lines.end());
  }
  in.read = r.finished;
  in.usable = r.finished && r.messages.empty() && !r.error && !r.damagedRecord;
  session.protectChoice = ConfigToControls(session.buffer.config, device).protect;
  return in;
}

void ApplyIdOption(Session& session, const std::string& id) {
  if (id == "CHECKSUM") {
    TrackChecksum(session.buffer, ChecksumText(SessionChecksum(session)));
    return;
  }
  const IdEntry entry = CheckIdEntry(id);
  if (entry.verdict == IdEntryVerdict::Accepted) SetId(session.buffer, entry.ids);
}

void ApplySerialId(Session& session, std::uint16_t serial) {
  TrackChecksum(session.buffer, ChecksumText(serial));
}

std::uint16_t SessionChecksum(const Session& session) {
  return Checksum(session.buffer, session.CurrentDevice(), session.protectChoice);
}

std::uint16_t ChecksumUnder(const Session& session, ProtectChoice choice) {
  const DeviceInfo& device = session.CurrentDevice();
  Buffer copy = session.buffer;
  copy.config = ProtectClick(copy.config, device, choice);
  return Checksum(copy, device, choice);
}

}  // namespace vornix::cli
