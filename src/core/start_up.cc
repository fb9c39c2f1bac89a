#include "core/start_up.h"

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "buffer/checksum.h"

namespace vornix {

namespace {

std::string Joined(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += "\r\n";
    out += l;
  }
  return out;
}

}  // namespace

LinkStartUp StartLink(ProgramState& state, PortSource& source) {
  Session& session = state.session;
  const PortTable& table = source.table();
  for (int i = 0; i < 3; ++i) state.lptBase[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(table.lptBase[static_cast<std::size_t>(i)]);

  LinkStartUp result;
  result.title = "NO PROGRAMMER";
  const std::string demo = "The program runs in demonstration mode: device commands send nothing.";
  if (!table.any()) {
    session.DemoMode = true;
    result.notice = Joined({"No parallel port was found: /proc/sys/dev/parport lists none.",
                            "Load the parport_pc module (modprobe parport_pc), or start",
                            "with --simulate to try the simulated programmer.", "", demo});
    return result;
  }
  // Until the communication-error form exists, a programmer that does not
  // answer means demonstration mode at once.
  const StartUpResult linked = StartUpLink(session.link, table, static_cast<std::uint16_t>(state.portChoice),
                                           source.opener(), [] { return CommunicationErrorChoice::Demo; },
                                           session.statusEnabled);
  switch (linked.outcome) {
    case StartUpOutcome::Linked:
      state.portTypeText = linked.portTypeText;
      result.linked = true;
      return result;
    case StartUpOutcome::NonExistentPort:
      session.DemoMode = true;
      result.notice = Joined({fmt::format("LPT{} does not exist on this computer.", state.portChoice),
                              "Name a port that /proc/sys/dev/parport lists, or let the program",
                              "find the programmer itself.", "", demo});
      return result;
    case StartUpOutcome::Demo:
    case StartUpOutcome::Exit:
      break;
  }
  session.DemoMode = true;
  std::string why = linked.whyNot.empty()
                        ? fmt::format("The programmer did not answer on LPT{}.", session.link.lptNumber)
                        : linked.whyNot;
  result.notice = Joined({why, "Check that it is plugged in and powered, then start the program again.", "",
                          demo});
  return result;
}

DeviceSelection StartUpDevice(ProgramState& state) {
  Session& session = state.session;
  Buffer& buffer = session.buffer;
  buffer.reserved.fill(0x3FFF);
  // The device asked for (16C64 unless the command line or settings said otherwise).
  DeviceSelection sel = SelectRequestedDevice(state.requestedDevice, buffer.programTop, buffer.eepromSize);
  session.deviceIndex = static_cast<std::int16_t>(sel.deviceIndex);
  session.deviceName = RefreshDeviceName(session.deviceIndex);
  ApplyDeviceToBuffer(buffer, sel.controls);
  if (!state.idFromSettings) {
    // The label shows the cleared ID; the words go out erased.
    buffer.id.fill(kClearedId);
    RebuildIdText(buffer);
    buffer.id.fill(0x3FFF);
  }
  EraseProgram(buffer);
  EraseEeprom(buffer);
  return sel;
}

}  // namespace vornix
