/*
 * Carries the window's device commands to the operations that do the work, handing them the
 * session and the one operator kept here. Run is the path to those operations: it calls the
 * command and then has the operator end it. The two reads at the end turn an optional result into
 * plain values for their callers. Port information needs no operation and goes straight to a
 * message box.
 */
#include "ui/device_commands.h"

#include <fmt/format.h>

#include "ui/compare_dialog.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace {
constexpr const char* kPortInfoTitle = " Parallel Port Information ";
constexpr const char* kDemoModeText = "N/A - DEMO MODE";

// Strips spaces only, and only in front: "  ab " becomes "ab ". A text of nothing but spaces needs
// its own case, since substr throws when it is given npos as the start.
std::string WithoutLeadingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}
}  // namespace

WindowDeviceCommands::WindowDeviceCommands(MainWindow& mf) : mf_(mf), op_(mf) {}

template <class F>
auto WindowDeviceCommands::Run(F&& command) {
  // The destructor ends the command on every way out, a thrown exception included, and only after
  // the command's result has been made.
  struct EndOfCommand {
    WindowOperator& op;
    ~EndOfCommand() { op.EndCommand(); }
  } end{op_};
  return command(mf_.session, op_);
}

void WindowDeviceCommands::Program(Memory memory) {
  Run([memory](Session& s, Operator& op) { ProgramDevice(s, op, memory); });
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
// The vornix:: is needed: inside a member function the bare name would find the member of the same
// name, not the operation.
void WindowDeviceCommands::ProgramConfigBits() { Run(vornix::ProgramConfigBits); }
void WindowDeviceCommands::VerifyConfigBits() { Run(vornix::VerifyConfigBits); }
void WindowDeviceCommands::ReadConfigBits() { Run(vornix::ReadConfigBits); }
void WindowDeviceCommands::ProgramIdOnly() { Run(vornix::ProgramIdOnly); }
void WindowDeviceCommands::VerifyIdOnly() { Run(vornix::VerifyIdOnly); }
void WindowDeviceCommands::ReadIdOnly() { Run(vornix::ReadIdOnly); }
void WindowDeviceCommands::BulkErase() { Run(vornix::BulkErase); }
void WindowDeviceCommands::EraseData() { Run(vornix::EraseEepromDevice); }

void WindowDeviceCommands::CompareView() {
  // The dialog lives inside the command, so EndCommand runs only once Show has returned and the
  // dialog is destroyed.
  Run([this](Session&, Operator& op) { CompareDialog(mf_, op).Show(); });
}

// Until the port information form LI lands: what it would show, as a message.
void WindowDeviceCommands::PortInformation() {
  const Session& s = mf_.session;
  std::string connected = kDemoModeText, type = kDemoModeText;
  if (!s.DemoMode) {
    const int lpt = s.link.lptNumber;
    // Ports 1 to 3 give LPT1 to LPT3; with another number, such as 0, the name stays blank.
    connected = lpt >= 1 && lpt <= 3 ? fmt::format("LPT{}", lpt) : std::string();
    type = WithoutLeadingBlanks(mf_.state.portTypeText);
  }
  mf_.app.MessageBox(fmt::format("Vornix connected to: {}{}Parallel port type: {}", connected, s.newline, type),
                     forms::MsgButtons::Ok, kPortInfoTitle);
}

std::optional<std::array<std::uint32_t, 8>> WindowDeviceCommands::ReadConfigArea() {
  const auto image = Run(ReadConfigMemory);
  // A failed read is passed on as no value, not as eight zeros, which a caller could not tell from
  // words really read.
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
