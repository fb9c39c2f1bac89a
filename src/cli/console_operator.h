// The Operator of the operations on the console: nothing waits for a key.
// The questions of the forms are answered from the command line's options,
// the forms' lists and message boxes are recorded for the command to print
// (as "TITLE: text" lines), and the progress of the long stages goes to the
// Console.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/output.h"
#include "operations/operator.h"
#include "operations/texts.h"

namespace vornix::cli {

// How the console answers the forms' questions.
struct OperatorAnswers {
  bool patch = false;                    // form PA: program a part that is not blank (--patch)
  bool unprotect = false;                // form BC: disable code protection
  std::optional<BulkEraseChoice> erase;  // form BU: the one button pressed
};

// What the operation showed or asked, in order, for the command to print.
// How the operation ended is its outcome: nothing here decides it.
struct OperatorRecord {
  std::optional<bool> unprotectAnswer;  // form BC was shown, and the answer
  // The console lines of all of it, in the order the operation showed it:
  // messages as "TITLE: text", the lists of forms VE and BL on one line each,
  // the code-protected form, and the answers given to the questions.
  std::vector<std::string> lines;
};

class ConsoleOperator final : public Operator {
 public:
  ConsoleOperator(Console& console, int slot, OperatorAnswers answers)
      : console_(console), slot_(slot), answers_(answers) {}

  void KeyHint(vornix::KeyHint hint, bool on) override;
  void Progress(const std::string& stage, int done, int total) override;
  void Beep() override {}
  void Message(const std::string& title, const std::string& text) override;
  bool ConfirmPatchProgramming() override;
  void ShowCodeProtected(const std::string& line) override;
  void ShowVerifyErrors(const std::vector<std::string>& areas) override;
  void ShowBlankCheckErrors(const std::vector<std::string>& areas) override;
  bool ConfirmUnprotect() override;
  void BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) override;
  void Changed(unsigned) override {}

  const OperatorRecord& record() const { return record_; }
  // Forgets what was recorded (production: one record per part).
  void Reset() { record_ = {}; }

 private:
  Console& console_;
  int slot_;
  OperatorAnswers answers_;
  OperatorRecord record_;
};

}  // namespace vornix::cli
