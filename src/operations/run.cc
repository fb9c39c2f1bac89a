#include "operations/run.h"

#include "operations/texts.h"

namespace vornix {

namespace {
constexpr unsigned Bit(KeyHint h) { return 1u << static_cast<unsigned>(h); }
constexpr KeyHint kAllHints[] = {KeyHint::Program, KeyHint::Verify, KeyHint::Blank, KeyHint::Read};
}  // namespace

void Run::Hint(KeyHint hint, bool on) {
  op.KeyHint(hint, on);
  if (on)
    lit_ |= Bit(hint);
  else
    lit_ &= ~Bit(hint);
}

void Run::HintsOff() {
  for (KeyHint h : kAllHints)
    if ((lit_ & Bit(h)) != 0) Hint(h, false);
}

void Run::ReportCommunicationFailure() {
  HintsOff();
  op.Beep();
  op.Message(std::string(kCommunicationFailureTitle), CommunicationFailureText(doing_, s.newline));
}

ProgressScope::ProgressScope(Run& run, const char* stage)
    : link_(run.link()), previous_(std::move(run.link().onProgress)) {
  Operator& op = run.op;
  link_.onProgress = [&op, stage](int done, int total) { op.Progress(stage, done, total); };
}

ProgressScope::~ProgressScope() { link_.onProgress = std::move(previous_); }

}  // namespace vornix
