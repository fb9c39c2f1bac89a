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

class PendingFileCommands final : public FileCommands {
 public:
  void OpenFile() override {}
  void SaveFile() override {}
  void SaveAs() override {}
  void FillBuffer() override {}
  void OpenRecentFile(int) override {}
  void RefreshRecentMenu() override {}
};

}  // namespace vornix::ui
