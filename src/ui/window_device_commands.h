// The main window's device commands: each runs its operation on the window's
// session, reporting through the window's forms. The DemoMode guards and the
// focus rules stay in the window's handlers.
#pragma once

#include "ui/main_commands.h"
#include "ui/window_operator.h"

namespace vornix::ui {

class MainWindow;

class WindowDeviceCommands final : public DeviceCommands {
 public:
  explicit WindowDeviceCommands(MainWindow& mf);

  void Program(Memory memory) override;
  void Verify(Memory memory) override;
  void BlankCheck(Memory memory) override;
  void Read(Memory memory) override;
  void ProgramConfigBits() override;
  void VerifyConfigBits() override;
  void ReadConfigBits() override;
  void ProgramIdOnly() override;
  void VerifyIdOnly() override;
  void ReadIdOnly() override;
  void BulkErase() override;
  void EraseData() override;
  void CompareView() override;
  void PortInformation() override;
  std::optional<std::array<std::uint32_t, 8>> ReadConfigArea() override;
  std::optional<int> ReadFirmwareSerial() override;

  WindowOperator& windowOperator() { return op_; }

 private:
  // Runs one command; whatever way it ends, no progress text outlives it.
  template <class F>
  auto Run(F&& command);

  MainWindow& mf_;
  WindowOperator op_;
};

}  // namespace vornix::ui
