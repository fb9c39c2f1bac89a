#include "core/start_up.h"

#include "buffer/buffer_ops.h"
#include "core/command_line.h"
#include "core/settings_file.h"
#include "core/start_directory.h"
#include "link/communication_failure.h"
#include "link/handshake.h"

namespace vornix {

namespace {

enum class LinkEnd { Linked, Demo, Ended };

// The port-type test after a probe that answered. A programmer that answers
// the probe but then stalls the announcement counts as one that did not
// answer: the port mode goes back to what the options made it.
bool TypePort(ProgramState& state) {
  LinkPort& link = state.session.link;
  const std::uint16_t modeFromOptions = link.portMode;
  try {
    state.portTypeText = DetectPortType(link, false, state.session.link.statusEnabled);
    return true;
  } catch (const CommunicationFailure&) {
    link.portMode = modeFromOptions;
    link.probeFailed = kProbeFailedMark;
    try {
      PulseSelectLine(link);
    } catch (const CommunicationFailure&) {
      // The port itself is gone; the communication-error form follows anyway.
    }
    return false;
  }
}

// Step 14: the port asked for (or the first that answers), the
// communication-error form as often as the person asks, the port type and
// the splash form.
LinkEnd FindProgrammer(ProgramState& state, const StartUpInput& input, StartUpScreen& screen) {
  Session& session = state.session;
  LinkPort& link = session.link;
  std::string whyNot;
  PortSelection selection;
  try {
    selection = SelectPort(link, input.ports, static_cast<std::uint16_t>(state.portChoice), *input.opener, &whyNot);
  } catch (const CommunicationFailure&) {
    selection = PortSelection::CommunicationError;  // a port that failed while being prepared
  }
  if (selection == PortSelection::NonExistentPort) {
    screen.Beep();
    screen.NonExistentPortForm();
    screen.RestoreScreen();
    return LinkEnd::Ended;
  }
  for (;;) {
    if (selection == PortSelection::Linked && TypePort(state)) {
      if (!state.bypassSplash) screen.SplashForm();
      return LinkEnd::Linked;
    }
    screen.ClearScreen();
    screen.Beep();
    const CommunicationErrorChoice choice = screen.CommunicationErrorForm(whyNot);
    screen.ClearScreen();
    switch (choice) {
      case CommunicationErrorChoice::AutoDetect:
        try {
          selection = AutoDetectPort(link, input.ports, *input.opener, &whyNot) ? PortSelection::Linked
                                                                                : PortSelection::CommunicationError;
        } catch (const CommunicationFailure&) {
          selection = PortSelection::CommunicationError;
        }
        break;
      case CommunicationErrorChoice::Demo: session.DemoMode = true; return LinkEnd::Demo;
      case CommunicationErrorChoice::Exit:
        screen.ClearScreen();
        screen.RestoreScreen();
        return LinkEnd::Ended;
    }
  }
}

}  // namespace

StartUpEnd StartUp(ProgramState& state, const StartUpInput& input, StartUpScreen& screen) {
  Session& session = state.session;
  Buffer& buffer = session.buffer;

  // 1-2. The tables live in the state; start values and an erased buffer.
  buffer.eepromSize = 64;
  buffer.programTop = 4095;
  EraseEeprom(buffer);
  EraseProgram(buffer);
  // 3. The window's own start values (Remember Path ticked, the memory
  // editor's OK marker) are those it is built with.
  session.autoProgramEeprom = false;
  session.newline = "\r\n";
  state.idFromSettings = false;
  // 4-5.
  screen.LoadForms();
  // 6.
  state.softwareSerialNumber = kSoftwareSerialNumber;
  // 7.
  state.bypassSplash = false;
  session.DemoMode = false;
  session.autoProgramEeprom = false;
  session.smartAlgorithm = false;
  // 8.
  screen.ClearScreen();
  session.link.statusEnabled = true;

  // 9. No port register has been touched so far.
  if (input.clock != nullptr) session.link.SetClock(*input.clock);
  for (std::size_t i = 0; i < 3; ++i) state.lptBase[i] = static_cast<std::int16_t>(input.ports.lptBase[i]);
  // 10.
  bool noPortWork = false;
  if (!input.ports.any()) {
    screen.Beep();
    if (!screen.NoPortsForm()) {
      screen.RestoreScreen();
      return StartUpEnd::Ended;
    }
    session.DemoMode = true;
    noPortWork = true;
  }

  // 11.
  const CommandLineResult commandLine = ParseCommandLine(input.commandLine);
  if (commandLine.illegalFileName) screen.IllegalFileName();
  screen.ShowDevice(ApplyCommandLine(state, commandLine));
  screen.ShowOptions(commandLine.id.has_value());

  // 12.
  if (ReadsSettingsFile(state.commandLine)) {
    if (const std::optional<std::string> text =
            ReadSettingsText(LocateSettingsFile(input.currentDirectory, input.userDirectories))) {
      const SettingsResult settings = ReadSettingsFile(*text);
      if (const std::optional<DeviceSelection> sel = ApplySettingsFile(state, settings)) screen.ShowDevice(*sel);
      screen.ShowOptions(settings.id.has_value());
    }
  }

  if (input.hexFile) state.hexFileName = *input.hexFile;

  // 13.
  state.startDirectory = input.currentDirectory;
  state.userDirectories = input.userDirectories;
  screen.LoadRecentFiles();

  // 14.
  if (!noPortWork && FindProgrammer(state, input, screen) == LinkEnd::Ended) return StartUpEnd::Ended;

  // 15-16.
  buffer.reserved.fill(0x3FFF);
  session.deviceName = RefreshDeviceName(session.deviceIndex);
  // 17. Without an ID option the label shows the cleared ID while the words
  // go out erased.
  if (!state.idFromSettings) {
    buffer.id.fill(kClearedId);
    RebuildIdText(buffer);
    screen.ShowId();
    buffer.id.fill(0x3FFF);
  }
  // 18.
  screen.ConfigToControls();
  // 19. The device of the options is in force: exactly its range is erased.
  EraseProgram(buffer);
  EraseEeprom(buffer);
  // 20.
  const std::string hexPath = StartUpHexPath(state.hexFileName, state.startDirectory);
  state.hexFileName = hexPath;
  if (!hexPath.empty()) screen.LoadHexFile();
  // 21.
  screen.DrawProgramPage();
  screen.UpdateChecksum();
  // 22.
  screen.ShowMainWindow();
  return StartUpEnd::WindowClosed;
}

DeviceSelection StartUpDevice(ProgramState& state) {
  Session& session = state.session;
  Buffer& buffer = session.buffer;
  buffer.reserved.fill(0x3FFF);
  DeviceSelection sel = SelectRequestedDevice(state.requestedDevice, buffer.programTop, buffer.eepromSize);
  session.deviceIndex = static_cast<std::int16_t>(sel.deviceIndex);
  session.deviceName = RefreshDeviceName(session.deviceIndex);
  ApplyDeviceToBuffer(buffer, sel.controls);
  if (!state.idFromSettings) {
    buffer.id.fill(kClearedId);
    RebuildIdText(buffer);
    buffer.id.fill(0x3FFF);
  }
  EraseProgram(buffer);
  EraseEeprom(buffer);
  return sel;
}

}  // namespace vornix
