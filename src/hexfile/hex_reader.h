// LoadHexFile: fills the buffer from an Intel HEX file (8-bit merged form,
// 16-bit words low byte first, byte address = 2 x word address). Every data
// byte of a record goes to its own byte address, whatever the record's
// length or start; values are cut to what a part holds (program, ID and
// configuration words 14 bits, data EEPROM cells 8 bits).
//
// The reader is pure: it works on the buffer and a stream and describes what
// the main window has to do in a HexLoadResult. The caller applies a result in
// this order:
//   1. hexFileName := result.fileName (the name as given, whatever the
//      outcome; the caller may put the path as it is on disk in its place).
//   2. If configLoaded: ConfigToControls. (It belongs to the moment the
//      configuration record was read, so before any message of the read.)
//   3. Each of result.messages in turn (beep first where beepBefore): the
//      extension warning or the truncation warning.
//   4. If error: ShowRunTimeError with it, and stop there (no finishing steps).
//   5. If finished, the finishing steps of the kind of load:
//      Program: the file becomes current (short name in label49, "&" doubled,
//        PushRecentFile); VScroll1 := 0 and the program page redrawn;
//        UpdateChecksum; lblID := IdText unless mnuTrackChecksum is checked;
//        mnuProgIDOnly enabled; editValue and txtData from ProgramBuffer.
//      DataEeprom: PushRecentFile (label49 keeps its text); the data EEPROM
//        page redrawn; editValue and txtData from EepromBuffer.
//   6. If tone: the tone.
//   7. If damagedRecord: that WARNING message (beep first), after the tone,
//      which sounds as usual. A record with a wrong checksum, a character that
//      is not a hexadecimal digit or a length that does not match its count
//      still loads as it reads; this message names the first such line (its
//      number counting every line of the file, and its text) so the person
//      knows the file is damaged. Every line starting with ":" that the load
//      reads before it stops is checked, whatever its address.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/runtime_error.h"
#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "hexfile/hex_outcome.h"

namespace vornix {

enum class HexLoadKind {
  None,        // nothing was read (wrong extension)
  Program,     // the full load
  DataEeprom,  // only the data EEPROM records (data EEPROM page showing)
};

// Not a Result: an abandoned load still has its name, its messages and what
// it read before the error to show, so the error is one member among them.
struct HexLoadResult {
  std::string fileName;  // the name as given (its case kept)
  HexLoadKind kind = HexLoadKind::None;
  std::vector<HexMessage> messages;   // shown during the read, in order
  std::optional<RunTimeError> error;  // the load was abandoned
  bool finished = false;              // the finishing steps are due
  bool configLoaded = false;          // ConfigBuffer set from a record at 0x400E
  bool idChanged = false;             // IdBuffer and IdText set from a record at 0x4000
  bool eepromRecordFound = false;     // a data EEPROM record was read
  bool truncated = false;             // the file ran past the device
  std::optional<HexTone> tone;
  std::optional<HexMessage> damagedRecord;
  int damagedLine = 0;  // 1-based line number of the first damaged record
};

// Opens the file, before the load touches the buffer, so that a file that
// cannot be opened leaves the buffer as it was. The stream (never null) stays
// owned by the source.
class HexSource {
 public:
  virtual ~HexSource() = default;
  virtual Result<std::istream*, RunTimeError> Open() = 0;
};

// Which names the load takes: the window's rule, ".HEX" somewhere in the
// name, or any name (the script front end, which reads back what it wrote
// under whatever name it was given).
enum class HexNameRule : std::uint8_t { HexExtension, AnyName };

// The load. fileName is hexFileName as the caller holds it; device is the
// selected device; eepromPageShowing tells whether picEEdata is visible.
HexLoadResult LoadHexFile(std::string_view fileName, HexSource& source, Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, HexNameRule names = HexNameRule::HexExtension);

// The same over an already open stream.
HexLoadResult LoadHexFile(std::string_view fileName, std::istream& in, Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, HexNameRule names = HexNameRule::HexExtension);

// Message texts, exposed for the callers' tests.
HexMessage ExtensionWarning();
HexMessage TruncationWarning(std::string_view deviceName);
HexMessage DamagedRecordWarning(int lineNumber, std::string_view line);
// The error that ends a load at a line longer than any record (a file that
// is not a HEX file, or has no line ends).
RunTimeError LineTooLongError(int lineNumber);

}  // namespace vornix
