#include "cli/console_operator.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/end_request.h"
#include "cli/message_lines.h"
#include "cli/signals.h"

namespace vornix::cli {

namespace {

void Add(OperatorRecord& r, const std::vector<std::string>& lines) {
  r.lines.insert(r.lines.end(), lines.begin(), lines.end());
}

}  // namespace

void ConsoleOperator::KeyHint(vornix::KeyHint, bool) {}

void ConsoleOperator::Progress(const std::string& stage, int done, int total) {
  console_.Progress(slot_, stage, done, total);
}

void ConsoleOperator::Message(const std::string& title, const std::string& text) {
  // An exchange unwound because a signal asked the run to end: the cable
  // is not to blame, and the report says what happened.
  if (Trimmed(title) == kCommunicationFailureTitle && EndRequested() != 0) {
    Add(record_, {fmt::format("INTERRUPTED: {} stopped the operation before its end", SignalName(EndRequested()))});
    return;
  }
  Add(record_, FormatMessage(title, text));
}

bool ConsoleOperator::ConfirmPatchProgramming() {
  if (answers_.patch) {
    Add(record_, {"BLANK CHECK ERROR: the part is not blank; programming it anyway (--patch): "
                  "the state of EPROM cells can only go from logic '1's to logic '0's"});
  } else {
    Add(record_, {"BLANK CHECK ERROR: Programming will fail unless the data to be programmed is equal to or "
                  "less than the device data on a word by word basis.",
                  "BLANK CHECK ERROR: This applies to the program memory, configuration bits, and the ID "
                  "locations.",
                  "PROGRAM DEVICE: not programmed: the part is not blank (--patch programs it anyway)"});
  }
  return answers_.patch;
}

void ConsoleOperator::ShowCodeProtected(const std::string& line) {
  Add(record_, {"WARNING: " + Trimmed(line), "WARNING: Device needs to be erased."});
}

void ConsoleOperator::ShowVerifyErrors(const std::vector<std::string>& areas) {
  Add(record_, {fmt::format("VERIFY ERROR: The following areas failed verification: {}", fmt::join(areas, ", "))});
}

void ConsoleOperator::ShowBlankCheckErrors(const std::vector<std::string>& areas) {
  Add(record_, {fmt::format("BLANK CHECK ERROR: The following areas are not erased: {}", fmt::join(areas, ", "))});
}

bool ConsoleOperator::ConfirmUnprotect() {
  record_.unprotectAnswer = answers_.unprotect;
  Add(record_, {"DEVICE IS CODE-PROTECTED: Unlocking part will clear all EEPROM memory areas.",
                answers_.unprotect ? "DEVICE IS CODE-PROTECTED: code protection disabled"
                                   : "DEVICE IS CODE-PROTECTED: code protection left on"});
  return answers_.unprotect;
}

void ConsoleOperator::BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) {
  if (answers_.erase) erase(*answers_.erase);
}

}  // namespace vornix::cli
