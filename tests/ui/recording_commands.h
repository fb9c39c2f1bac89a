// A command set for the window tests: every command is recorded by name, and
// a test may give one an action of its own.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/main_commands.h"

namespace vornix::ui::testing {

// Stands in for all three command interfaces with one object, so device, file and program commands
// end up in one list in the order they were called. Commands without a return value do nothing
// beyond recording and the test's own action.
class RecordingCommands final : public DeviceCommands, public FileCommands, public ProgramCommands {
 public:
  std::vector<std::string> calls;
  // Keyed by the recorded name, which can differ from the method's: Program(Memory::Program) is
  // "programDevice".
  std::map<std::string, std::function<void()>> actions;
  // Supplies the result of ReadConfigArea. Left unset, the read returns no value.
  std::function<std::optional<std::array<std::uint32_t, 8>>()> configArea;
  std::function<std::optional<int>()> firmwareSerial;

  // Any memory other than Memory::Program is recorded under the EEPROM name. Verify, BlankCheck
  // and Read below follow the same rule.
  void Program(Memory m) override { Run(m == Memory::Program ? "programDevice" : "programEeprom"); }
  void Verify(Memory m) override { Run(m == Memory::Program ? "verifyDevice" : "verifyEeprom"); }
  void BlankCheck(Memory m) override { Run(m == Memory::Program ? "blankCheckDevice" : "blankCheckEeprom"); }
  void Read(Memory m) override { Run(m == Memory::Program ? "readDevice" : "readEeprom"); }
  void ProgramConfigBits() override { Run("programConfigBits"); }
  void VerifyConfigBits() override { Run("verifyConfigBits"); }
  void ReadConfigBits() override { Run("readConfigBits"); }
  void ProgramIdOnly() override { Run("programIdOnly"); }
  void VerifyIdOnly() override { Run("verifyIdOnly"); }
  void ReadIdOnly() override { Run("readIdOnly"); }
  void BulkErase() override { Run("bulkErase"); }
  void EraseData() override { Run("eraseData"); }
  void CompareView() override { Run("compareView"); }
  void PortInformation() override { Run("portInformation"); }
  std::optional<std::array<std::uint32_t, 8>> ReadConfigArea() override {
    // Recorded first, so an action for this name may still set or change configArea before it is
    // asked for the answer.
    Run("readConfigArea");
    return configArea ? configArea() : std::nullopt;
  }
  std::optional<int> ReadFirmwareSerial() override {
    Run("readFirmwareSerial");
    return firmwareSerial ? firmwareSerial() : std::nullopt;
  }
  void OpenFile() override { Run("openFile"); }
  void SaveFile() override { Run("saveFile"); }
  void SaveAs() override { Run("saveAs"); }
  void FillBuffer() override { Run("fillBuffer"); }
  // The index becomes part of the name: index 3 gives "openRecentFile3", and an action has to use
  // that full name.
  void OpenRecentFile(int i) override { Run("openRecentFile" + std::to_string(i)); }
  void RefreshRecentMenu() override { Run("refreshRecentMenu"); }
  // Reports success whatever the action does; SaveHexFile does the same.
  bool LoadHexFile() override {
    Run("loadHexFile");
    return true;
  }
  bool SaveHexFile() override {
    Run("saveHexFile");
    return true;
  }
  void LoadRecentFiles() override { Run("loadRecentFiles"); }
  void SaveRecentFiles() override { Run("saveRecentFiles"); }
  void DosShell() override { Run("dosShell"); }
  void ExitProgram() override { Run("exitProgram"); }

  // The calls of one kind only (the device commands, say), in order.
  std::vector<std::string> Only(const std::vector<std::string>& names) const {
    // Order and repeats follow calls, not names. A name listed twice would be copied twice.
    std::vector<std::string> out;
    for (const auto& c : calls)
      for (const auto& n : names)
        if (c == n) out.push_back(c);
    return out;
  }

 private:
  // Records before acting, so a command issued from within an action comes after its cause in the
  // list. A name with no action, or an empty one, is just recorded.
  void Run(const std::string& name) {
    calls.push_back(name);
    if (auto it = actions.find(name); it != actions.end() && it->second) it->second();
  }
};

}  // namespace vornix::ui::testing
