// Commands whose units have not landed yet: each does nothing, as the window
// did before they existed. Every class here goes away when its unit lands.
#pragma once

#include "ui/main_commands.h"

namespace vornix::ui {

class PendingDeviceCommands final : public DeviceCommands {
 public:
  void Program(Memory) override {}
  void Verify(Memory) override {}
  void BlankCheck(Memory) override {}
  void Read(Memory) override {}
  void ProgramConfigBits() override {}
  void VerifyConfigBits() override {}
  void ReadConfigBits() override {}
  void ProgramIdOnly() override {}
  void VerifyIdOnly() override {}
  void ReadIdOnly() override {}
  void BulkErase() override {}
  void EraseData() override {}
  void CompareView() override {}
  void PortInformation() override {}
  std::optional<std::array<std::uint32_t, 8>> ReadConfigArea() override { return std::nullopt; }
  std::optional<int> ReadFirmwareSerial() override { return std::nullopt; }
};

// Until the exit lands, leaving the program only writes the recent files.
class PendingProgramCommands final : public ProgramCommands {
 public:
  explicit PendingProgramCommands(FileCommands& files) : files_(files) {}
  void DosShell() override {}
  void BeforeExit() override { files_.SaveRecentFiles(); }

 private:
  FileCommands& files_;
};

}  // namespace vornix::ui
