// Operations on the buffer and the whole-buffer commands. They change the
// buffer only and say, in the returned BufferRefresh, what the window has to
// repaint or recompute; they never touch a control themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "device/config_word.h"

namespace vornix {

// What the caller must do after a buffer change, in the order of the fields:
// the configuration controls first, since the code-protection option they
// show decides the checksum.
struct BufferRefresh {
  bool configControls = false;    // ConfigToControls(buffer.config, device)
  bool untickDp = false;          // chkDP := unticked
  bool checksum = false;          // UpdateChecksum
  bool lblId = false;             // lblID := JoinedIdText
  bool enableProgIdOnly = false;  // enable mnuProgIDOnly
  bool scrollToTop = false;       // VScroll1 := 0
  bool programPage = false;       // redraw the program memory page
  bool eepromPage = false;        // redraw the data EEPROM page
  bool forgetFile = false;        // hexFileName, label49 and the short name := ""
  bool editorFields = false;      // RefreshEditor: editor fields from the buffer, if open
  bool editorData = false;        // txtData := editValue (four hex digits), character display
  enum class Focus : std::uint8_t { Unchanged, EepromPage, ProgramScroll };
  Focus focus = Focus::Unchanged;

  BufferRefresh& operator|=(const BufferRefresh& other);
  bool operator==(const BufferRefresh&) const = default;
};

// Cells 0..programTop := 0x3FFF / 0. Ask for the checksum.
BufferRefresh EraseProgram(Buffer& buffer);
BufferRefresh ZeroProgram(Buffer& buffer);
// Cells 0..eepromSize-1 := 0xFF / 0.
BufferRefresh EraseEeprom(Buffer& buffer);
BufferRefresh ZeroEeprom(Buffer& buffer);

// Cells start..end inclusive := value. Bounds are checked by the callers; a
// range reaching outside the table is cut to the table.
BufferRefresh FillProgram(Buffer& buffer, int start, int end, std::int16_t value);
BufferRefresh FillEeprom(Buffer& buffer, int start, int end, std::int16_t value);

// editValue := cell(editAddress) as an unsigned 16-bit value, or the reverse
// with the low 16 bits. An address outside the table does nothing.
void ReadProgramCell(Buffer& buffer);
void WriteProgramCell(Buffer& buffer);
void ReadEepromCell(Buffer& buffer);
void WriteEepromCell(Buffer& buffer);

// IdText of one word: its last two upper-case hex digits.
std::string IdTextOf(std::int16_t word);
// IdText rebuilt from IdBuffer.
void RebuildIdText(Buffer& buffer);
// The four texts joined, as lblID shows them.
std::string JoinedIdText(const Buffer& buffer);

// IdBuffer := the four words (ID editor OK, command line, settings file),
// IdText rebuilt. The caller rewrites lblID.
void SetId(Buffer& buffer, const std::array<std::int16_t, 4>& words);

// IdBuffer := 0x3F7F, IdText rebuilt; lblID only when the ID does not track the checksum.
BufferRefresh ClearId(Buffer& buffer, bool trackChecksum);

// ConfigBuffer := 0x3FFF; the controls follow. The checksum is asked for here,
// since setting the controls in code runs no click rule that would do it.
BufferRefresh ClearConfig(Buffer& buffer, bool eepromPageShowing);

// Clear Buffer: the data EEPROM while its page shows (file name kept), else
// program memory (file forgotten). Neither touches the ID or the configuration word.
BufferRefresh ClearBuffer(Buffer& buffer, bool eepromPageShowing);

// New: ClearId unless tracking, configuration word cleared, both memories
// erased, the file forgotten.
BufferRefresh NewBuffer(Buffer& buffer, bool trackChecksum);

// Puts ApplyDevice's sizes and edit cursor into the buffer.
void ApplyDeviceToBuffer(Buffer& buffer, const DeviceControls& controls);

// The device dialog's OK: ApplyDevice, configuration word cleared, ID cleared
// whatever the tracking state, then New; editValue from the program cell at
// editAddress. `controls` receives ApplyDevice's result for the window.
BufferRefresh ConfirmDevice(Buffer& buffer, const DeviceInfo& device, bool trackChecksum, DeviceControls& controls);

}  // namespace vornix
