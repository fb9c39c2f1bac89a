#include "ui/window_device_commands.h"

#include <fmt/format.h>

#include "ui/compare_dialog.h"
#include "ui/main_window.h"
#include "ui/port_info_dialog.h"

namespace vornix::ui {

WindowDeviceCommands::WindowDeviceCommands(MainWindow& mf) : mf_(mf), op_(mf) {}

template <class F>
auto WindowDeviceCommands::Run(F&& command) {
  struct EndOfCommand {
    WindowOperator& op;
    ~EndOfCommand() { op.EndCommand(); }
  } end{op_};
  return command(mf_.session, op_);
}

void WindowDeviceCommands::Program(Memory memory) {
  const Outcome outcome = Run([memory](Session& s, Operator& op) { return ProgramDevice(s, op, memory); });
  // A part that took the whole buffer holds what would otherwise be lost.
  // What did not go into the part (the data EEPROM when it is not programmed
  // with the rest) is still to lose.
  if (outcome.succeeded()) mf_.state.unsavedAreas &= ~outcome.stored;
}
void WindowDeviceCommands::Verify(Memory memory) {
  Run([memory](Session& s, Operator& op) { VerifyDevice(s, op, memory); });
}
void WindowDeviceCommands::BlankCheck(Memory memory) {
  Run([memory](Session& s, Operator& op) { BlankCheckDevice(s, op, memory); });
}
void WindowDeviceCommands::Read(Memory memory) {
  Run([memory](Session& s, Operator& op) { ReadDevice(s, op, memory); });
}
void WindowDeviceCommands::ProgramConfigBits() { Run(vornix::ProgramConfigBits); }
void WindowDeviceCommands::VerifyConfigBits() { Run(vornix::VerifyConfigBits); }
void WindowDeviceCommands::ReadConfigBits() { Run(vornix::ReadConfigBits); }
void WindowDeviceCommands::ProgramIdOnly() { Run(vornix::ProgramIdOnly); }
void WindowDeviceCommands::VerifyIdOnly() { Run(vornix::VerifyIdOnly); }
void WindowDeviceCommands::ReadIdOnly() { Run(vornix::ReadIdOnly); }
void WindowDeviceCommands::BulkErase() { Run(vornix::BulkErase); }
void WindowDeviceCommands::EraseData() { Run(vornix::EraseEepromDevice); }

void WindowDeviceCommands::CompareView() {
  Run([this](Session&, Operator& op) { CompareDialog(mf_, op).Show(); });
}

void WindowDeviceCommands::PortInformation() { ShowPortInformation(mf_.app, mf_.state); }

std::optional<std::array<std::uint32_t, 8>> WindowDeviceCommands::ReadConfigArea() {
  const auto image = Run(ReadConfigMemory);
  if (!image) return std::nullopt;
  std::array<std::uint32_t, 8> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = image->words[i];
  return words;
}

std::optional<int> WindowDeviceCommands::ReadFirmwareSerial() {
  const auto number = Run(ReadSerialNumber);
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace vornix::ui
