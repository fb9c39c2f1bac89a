// SaveHexFile: writes the buffer as an Intel HEX file in the reader's layout:
// upper-case hexadecimal, fixed field widths, CR LF after every record.
//
// Records, with the program page showing: program memory 0..programTop in
// groups of eight words (":10" address "00" low high ... checksum), the ID
// record at 0x4000, the eight data EEPROM records at 0x4200 on data-EEPROM
// devices, the configuration record at 0x400E, the end record. With the data
// EEPROM page showing: only the eight data EEPROM records and the end record.
//
// Before the call the caller runs RefreshDeviceName; device is CurrentDevice.
// The caller applies a HexSaveResult in this order:
//   1. hexFileName := result.fileName (the name as given, whatever the
//      outcome; after a write the caller may put the path as it is on disk
//      in its place); confirmOverwrite := result.confirmOverwrite.
//   2. (The overwrite question has already been asked through the callback,
//      beep first, when the file existed and confirmOverwrite was set.)
//   3. If error: ShowRunTimeError with it; the current file and the
//      recent-files list stay as they were.
//   4. If becameCurrent: the file becomes current (short name in label49 with
//      "&" doubled, PushRecentFile).
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"
#include "buffer/buffer.h"
#include "device/catalogue.h"
#include "hexfile/hex_outcome.h"

namespace vornix {

// Not a Result: a failed save still changes the name and the overwrite
// flag, so the error is one member among what the caller applies.
struct HexSaveResult {
  std::string fileName;           // the name as given (its case kept)
  bool confirmOverwrite = false;  // the flag after the save (cleared by OK)
  bool cancelled = false;         // the person chose Cancel
  bool written = false;           // the records were written and the file is in place
  bool becameCurrent = false;     // the file becomes the current file
  std::optional<RunTimeError> error;
};

// Where the records go. The platform's file sink writes a temporary file
// beside the target and renames it into place on Commit; tests use a string
// stream.
class HexSink {
 public:
  virtual ~HexSink() = default;
  virtual bool Exists() const = 0;
  // Step 3: create the file; the stream (never null) stays owned by the sink.
  virtual Result<std::ostream*, RunTimeError> Create() = 0;
  // Close: everything written is in place as the file. When that fails the
  // old file, if any, is still whole.
  virtual Result<void, RunTimeError> Commit() = 0;
  // The stream failed while writing: drop what was written, keep the old
  // file whole, and return the cause (Device I/O error when the sink cannot
  // tell).
  virtual RunTimeError Abandon() = 0;
};

// The overwrite question (OK and Cancel); true for OK.
using OverwriteQuestion = std::function<bool(const HexMessage&)>;

HexMessage OverwriteQuestionMessage();

// The save. fileName is hexFileName as the caller holds it.
HexSaveResult SaveHexFile(std::string_view fileName, HexSink& sink, const Buffer& buffer, const DeviceInfo& device,
                          bool eepromPageShowing, bool confirmOverwrite, const OverwriteQuestion& ask);

// The records alone, as text (CR LF line ends).
std::string FormatHexRecords(const Buffer& buffer, const DeviceInfo& device, bool eepromPageShowing);

}  // namespace vornix
