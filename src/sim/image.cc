/*
 * Reads a HEX file into a temporary buffer, refuses it when the reader reports an error, an
 * overrun or damage, and only then erases the part and copies the contents into its cells.
 */
#include "sim/image.h"

#include <fmt/format.h>

#include "buffer/buffer.h"
#include "hexio/hex_files.h"

namespace vornix::sim {

Result<void, std::string> LoadImage(const std::string& path, PartModel& part) {
  // The program's own reader, on a buffer sized for the part.
  Buffer buffer;
  // This is the last valid address, not a count: a part of 1024 words gives 1023.
  buffer.programTop = static_cast<std::int16_t>(part.programWords() - 1);
  buffer.eepromSize = 64;
  const HexLoadResult r = LoadHexFileAt(path, path, buffer, part.device(), false);
  if (r.kind == HexLoadKind::None) return Fail(fmt::format("image {}: not a .HEX file name", path));
  if (r.error) return Fail(fmt::format("image {}: {}", path, r.error->text));
  if (r.truncated)
    return Fail(fmt::format("image {} runs past the {}'s program memory of {} words", path, part.device().name,
                            part.programWords()));
  if (r.damagedRecord) return Fail(fmt::format("image {}: line {} is damaged", path, r.damagedLine));

  // Erasing waits until the checks above have passed, so a refused file leaves the part untouched.
  // It also leaves the ID and configuration at their erased values when the file does not set
  // them.
  part.EraseAll();
  for (int a = 0; a < part.programWords(); ++a)
    part.SetRawProgram(a, static_cast<std::uint16_t>(buffer.program[static_cast<std::size_t>(a)]));
  if (r.idChanged)
    for (int k = 0; k < 4; ++k) part.SetRawId(k, static_cast<std::uint16_t>(buffer.id[static_cast<std::size_t>(k)]));
  if (r.configLoaded) part.SetRawConfig(static_cast<std::uint16_t>(buffer.config));
  for (int a = 0; a < part.eepromBytes(); ++a)
    part.SetRawEeprom(a, static_cast<std::uint8_t>(buffer.eeprom[static_cast<std::size_t>(a)] & 0xFF));
  return Ok();
}

}  // namespace vornix::sim
