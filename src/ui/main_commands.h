// The main window's commands that live in other units: the device operations,
// the file commands and the program's own (shell, exit). Each is an interface
// whose every entry must be implemented, so that a command left unwired is a
// build failure, not a silent no-op; the window refuses to run a command set
// that was never installed (std::logic_error). The DemoMode guards and the
// focus rules stay in the window's handlers; these only run the command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "operations/operations.h"

namespace vornix::ui {

class DeviceCommands {
 public:
  virtual ~DeviceCommands() = default;
  // READ, PROGRAM, VERIFY and BLANK on the memory the window shows.
  virtual void Program(Memory memory) = 0;
  virtual void Verify(Memory memory) = 0;
  virtual void BlankCheck(Memory memory) = 0;
  virtual void Read(Memory memory) = 0;
  virtual void ProgramConfigBits() = 0;
  virtual void VerifyConfigBits() = 0;
  virtual void ReadConfigBits() = 0;
  virtual void ProgramIdOnly() = 0;
  virtual void VerifyIdOnly() = 0;
  virtual void ReadIdOnly() = 0;
  virtual void BulkErase() = 0;
  // The data EEPROM page's ERASE.
  virtual void EraseData() = 0;
  // Form CM.
  virtual void CompareView() = 0;
  // The port information dialog.
  virtual void PortInformation() = 0;
  // The eight configuration-memory words of the part, for the RS view;
  // nullopt when they cannot be read.
  virtual std::optional<std::array<std::uint32_t, 8>> ReadConfigArea() = 0;
  // The programmer's firmware serial number, for the SR dialog.
  virtual std::optional<int> ReadFirmwareSerial() = 0;
};

class FileCommands {
 public:
  virtual ~FileCommands() = default;
  virtual void OpenFile() = 0;
  virtual void SaveFile() = 0;
  virtual void SaveAs() = 0;
  // Form FI on the memory the window shows.
  virtual void FillBuffer() = 0;
  virtual void OpenRecentFile(int index) = 0;
  virtual void RefreshRecentMenu() = 0;
  // The HEX reader and writer on hexFileName, with everything the window
  // shows of them (messages, the file becoming current, the tone). True
  // when the file became the current one.
  virtual bool LoadHexFile() = 0;
  virtual bool SaveHexFile() = 0;
  // TOPFILES.INI in startDirectory: read at start-up, written at exit.
  virtual void LoadRecentFiles() = 0;
  virtual void SaveRecentFiles() = 0;
};

class ProgramCommands {
 public:
  virtual ~ProgramCommands() = default;
  virtual void DosShell() = 0;
  // EXIT, Alt-X and File Exit: the whole exit (MF and DE unloaded, the
  // programmer powered down). Returns with MF still shown when the person
  // chose to stay.
  virtual void ExitProgram() = 0;
};

}  // namespace vornix::ui
