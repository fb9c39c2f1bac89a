// How the device operations reach the person. The operations never include
// forms: they report through this narrow interface, which the window
// implements with its forms, the script front end on the console and the
// tests with a recorder. Focus changes stay with the caller of an operation.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vornix {

// The four key hints of the main window (HighlightKeyHint).
enum class KeyHint : unsigned char { Program, Verify, Blank, Read };

// What an operation changed in the buffer or the session, so that the front
// end repaints it: several bits at once.
namespace changed {
inline constexpr unsigned kProgramMemory = 0x01;  // redraw the program page, checksum
inline constexpr unsigned kEeprom = 0x02;         // redraw the data EEPROM page
inline constexpr unsigned kIds = 0x04;            // IdBuffer/IdText read from the part:
                                                  // ID caption (unless tracking), "Program ID Only" enabled
inline constexpr unsigned kReserved = 0x08;
inline constexpr unsigned kConfigWord = 0x10;     // ConfigToControls, checksum
inline constexpr unsigned kFileForgotten = 0x20;  // the buffer belongs to no file now
inline constexpr unsigned kIterationText = 0x40;  // lblProgrammingIterationN shows results.iterationText
}  // namespace changed

// The buttons of the bulk-erase form, each sending its sequence.
enum class BulkEraseChoice : unsigned char { Entire, ProgramAndData, ProgramOnly, DataOnly };

class Operator {
 public:
  virtual ~Operator() = default;

  // HighlightKeyHint: the stage's hint lit (on) or back to normal.
  virtual void KeyHint(KeyHint hint, bool on) = 0;
  // A long stage moving words: `done` of `total` so far; stage is "PROGRAM",
  // "VERIFY", "READ" or "BLANK". Called with done == total at its end.
  virtual void Progress(const std::string& stage, int done, int total) = 0;
  virtual void Beep() = 0;
  // A message box with an OK button; lines joined by CR LF. A beep the
  // Part asks for comes first, through Beep().
  virtual void Message(const std::string& title, const std::string& text) = 0;
  // Form PA: the part is not blank. True to go on programming (OK).
  virtual bool ConfirmPatchProgramming() = 0;
  // Form SE: a protected part that cannot be unlocked; `line` is the
  // "PIC... IS CODE-PROTECTED" line with its leading blanks.
  virtual void ShowCodeProtected(const std::string& line) = 0;
  // Form VE with the failing areas in list order.
  virtual void ShowVerifyErrors(const std::vector<std::string>& areas) = 0;
  // Form BL with the areas that are not erased.
  virtual void ShowBlankCheckErrors(const std::vector<std::string>& areas) = 0;
  // Form BC: true when the person chose to disable code protection (OK).
  virtual bool ConfirmUnprotect() = 0;
  // Form BU: stays open; each button press calls erase(choice); returns when
  // the person closes it (CANCEL).
  virtual void BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) = 0;
  // The buffer or the session's results changed (changed:: bits).
  virtual void Changed(unsigned what) = 0;
};

}  // namespace vornix
