/*
 * Fills, reads and clears the buffer's tables in place and collects the follow-up work as flags.
 * The larger commands are built from the smaller ones and merge their flags with |=, so a flag
 * once raised stays raised. The erases take their limits from programTop and eepromSize, which is
 * why a new device has to be applied before its memories are erased. Whatever changes the ID words
 * here also rebuilds their texts, and the copies read back from the part are left alone.
 */
#include "buffer/buffer_ops.h"

#include <algorithm>

#include <fmt/format.h>

namespace vornix {
namespace {

template <std::size_t N>
void FillCells(std::array<std::int16_t, N>& table, int start, int end, std::int16_t value) {
  // Keep a bad range from running off the table.
  start = std::max(start, 0);
  // With 4097 cells an end of 5000 becomes 4096; a range whose end lies below its start fills
  // nothing.
  end = std::min(end, static_cast<int>(N) - 1);
  for (int a = start; a <= end; ++a) table[static_cast<std::size_t>(a)] = value;
}

template <std::size_t N>
bool InTable(const std::array<std::int16_t, N>&, std::int32_t address) {
  return address >= 0 && address < static_cast<std::int32_t>(N);
}

BufferRefresh ProgramPageChange() {
  BufferRefresh r;
  r.checksum = true;
  r.programPage = true;
  return r;
}

BufferRefresh EepromPageChange() {
  BufferRefresh r;
  r.eepromPage = true;
  return r;
}

}  // namespace

BufferRefresh& BufferRefresh::operator|=(const BufferRefresh& o) {
  configControls |= o.configControls;
  untickDp |= o.untickDp;
  checksum |= o.checksum;
  lblId |= o.lblId;
  enableProgIdOnly |= o.enableProgIdOnly;
  scrollToTop |= o.scrollToTop;
  programPage |= o.programPage;
  eepromPage |= o.eepromPage;
  forgetFile |= o.forgetFile;
  editorFields |= o.editorFields;
  editorData |= o.editorData;
  // Focus is a choice and not a flag, so the later request wins, and Unchanged leaves an earlier
  // one standing.
  if (o.focus != Focus::Unchanged) focus = o.focus;
  return *this;
}

BufferRefresh EraseProgram(Buffer& buffer) {
  // programTop is the last address in use, so it is filled as well: 4095 means 4096 cells.
  FillCells(buffer.program, 0, buffer.programTop, kErasedWord);
  BufferRefresh r;
  r.checksum = true;
  return r;
}

BufferRefresh ZeroProgram(Buffer& buffer) {
  FillCells(buffer.program, 0, buffer.programTop, 0);
  BufferRefresh r;
  r.checksum = true;
  return r;
}

BufferRefresh EraseEeprom(Buffer& buffer) {
  // eepromSize is a count, unlike programTop, hence the -1: 64 fills cells 0 to 63.
  FillCells(buffer.eeprom, 0, buffer.eepromSize - 1, kErasedEepromByte);
  return {};
}

BufferRefresh ZeroEeprom(Buffer& buffer) {
  FillCells(buffer.eeprom, 0, buffer.eepromSize - 1, 0);
  return {};
}

BufferRefresh FillProgram(Buffer& buffer, int start, int end, std::int16_t value) {
  FillCells(buffer.program, start, end, value);
  return ProgramPageChange();
}

BufferRefresh FillEeprom(Buffer& buffer, int start, int end, std::int16_t value) {
  FillCells(buffer.eeprom, start, end, value);
  return EepromPageChange();
}

void ReadProgramCell(Buffer& buffer) {
  if (!InTable(buffer.program, buffer.editAddress)) return;
  // Going through the unsigned type keeps a cell of -1 from sign-extending: editValue gets 65535.
  buffer.editValue = static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(buffer.editAddress)]);
}

void WriteProgramCell(Buffer& buffer) {
  if (!InTable(buffer.program, buffer.editAddress)) return;
  buffer.program[static_cast<std::size_t>(buffer.editAddress)] = static_cast<std::int16_t>(buffer.editValue & 0xFFFF);
}

void ReadEepromCell(Buffer& buffer) {
  if (!InTable(buffer.eeprom, buffer.editAddress)) return;
  buffer.editValue = static_cast<std::uint16_t>(buffer.eeprom[static_cast<std::size_t>(buffer.editAddress)]);
}

void WriteEepromCell(Buffer& buffer) {
  if (!InTable(buffer.eeprom, buffer.editAddress)) return;
  buffer.eeprom[static_cast<std::size_t>(buffer.editAddress)] = static_cast<std::int16_t>(buffer.editValue & 0xFFFF);
}

// The cleared word 0x3F7F gives "7F"; a low byte below 16 keeps its leading zero.
std::string IdTextOf(std::int16_t word) { return fmt::format("{:02X}", static_cast<std::uint16_t>(word) & 0xFF); }

void RebuildIdText(Buffer& buffer) {
  for (std::size_t k = 0; k < buffer.id.size(); ++k) buffer.idText[k] = IdTextOf(buffer.id[k]);
}

std::string JoinedIdText(const Buffer& buffer) {
  std::string joined;
  for (const std::string& t : buffer.idText) joined += t;
  return joined;
}

void SetId(Buffer& buffer, const std::array<std::int16_t, 4>& words) {
  buffer.id = words;
  RebuildIdText(buffer);
}

BufferRefresh ClearId(Buffer& buffer, bool trackChecksum) {
  buffer.id.fill(kClearedId);
  RebuildIdText(buffer);
  BufferRefresh r;
  r.lblId = !trackChecksum;
  r.enableProgIdOnly = true;
  return r;
}

BufferRefresh ClearConfig(Buffer& buffer, bool eepromPageShowing) {
  buffer.config = kErasedConfig;
  BufferRefresh r;
  r.configControls = true;
  r.checksum = true;
  r.focus = eepromPageShowing ? BufferRefresh::Focus::EepromPage : BufferRefresh::Focus::ProgramScroll;
  return r;
}

BufferRefresh ClearBuffer(Buffer& buffer, bool eepromPageShowing) {
  BufferRefresh r;
  if (eepromPageShowing) {
    r |= EraseEeprom(buffer);
    // EraseEeprom returns no flags, so the repaint has to be asked for here.
    r.eepromPage = true;
  } else {
    r |= EraseProgram(buffer);
    r.scrollToTop = true;
    r.programPage = true;
    r.forgetFile = true;
  }
  r.editorFields = true;
  return r;
}

BufferRefresh NewBuffer(Buffer& buffer, bool trackChecksum) {
  BufferRefresh r;
  if (!trackChecksum) r |= ClearId(buffer, trackChecksum);
  buffer.config = kErasedConfig;
  r.configControls = true;
  r.untickDp = true;
  r |= EraseEeprom(buffer);
  // Raises the checksum flag, which also covers the configuration word cleared above.
  r |= EraseProgram(buffer);
  r.scrollToTop = true;
  r.programPage = true;
  r.eepromPage = true;
  r.forgetFile = true;
  return r;
}

void ApplyDeviceToBuffer(Buffer& buffer, const DeviceControls& controls) {
  buffer.programTop = controls.programTop;
  buffer.eepromSize = controls.eepromSize;
  buffer.editAddress = controls.editAddress;
}

BufferRefresh ConfirmDevice(Buffer& buffer, const DeviceInfo& device, bool trackChecksum, DeviceControls& controls) {
  // Takes the old sizes, so it must run before the next line overwrites them; the erases further
  // down then use the new ones, and cells beyond a smaller programTop keep their content.
  controls = ApplyDevice(device, buffer.programTop, buffer.eepromSize);
  ApplyDeviceToBuffer(buffer, controls);
  BufferRefresh r;
  buffer.config = kErasedConfig;
  r.configControls = true;
  r.untickDp = true;
  // The dialog resets the ID whatever the tracking state; with tracking on,
  // the checksum of the erase then rewrites it.
  buffer.id.fill(kClearedId);
  RebuildIdText(buffer);
  r.lblId = true;
  // Clears the ID a second time when tracking is off, and only then raises enableProgIdOnly.
  r |= NewBuffer(buffer, trackChecksum);
  // Has to follow the erase, or editValue would hold the word from before it.
  ReadProgramCell(buffer);
  r.editorData = true;
  return r;
}

}  // namespace vornix
