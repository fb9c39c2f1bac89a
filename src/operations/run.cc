#include "operations/run.h"

#include <algorithm>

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
  op.Message(std::string(kCommunicationFailureTitle), CommunicationFailureText(StageText(doing_), s.newline));
  outcome.ending = Ending::CommunicationFailure;
  outcome.stage = doing_;
  outcome.failed.clear();
  outcome.stored = 0;
}

void Run::Fail(AreaDifference d, AreaFailure how) {
  d.failure = how;
  outcome.ending = Ending::Failed;
  outcome.stored = 0;
  // Verify-list order, one entry per area.
  auto at = std::find_if(outcome.failed.begin(), outcome.failed.end(),
                         [&](const AreaDifference& a) { return a.area >= d.area; });
  if (at != outcome.failed.end() && at->area == d.area)
    *at = std::move(d);
  else
    outcome.failed.insert(at, std::move(d));
}

void Run::Saw(AreaDifference d) {
  for (AreaDifference& a : seen_)
    if (a.area == d.area) {
      a = std::move(d);
      return;
    }
  seen_.push_back(std::move(d));
}

const AreaDifference* Run::Seen(Area area) const {
  for (const AreaDifference& a : seen_)
    if (a.area == area) return &a;
  return nullptr;
}

Outcome Run::Finish() {
  const OperationResults& r = s.results;
  outcome.programStatus = r.programStatus;
  outcome.blankStatus = r.blankStatus;
  outcome.highestIteration = r.highestIteration;
  outcome.smartTopBlock = r.smartTopBlock;
  return outcome;
}

ProgressScope::ProgressScope(Run& run, const char* stage)
    : link_(run.link()), previous_(std::move(run.link().onProgress)) {
  Operator& op = run.op;
  link_.onProgress = [&op, stage](int done, int total) { op.Progress(stage, done, total); };
}

ProgressScope::~ProgressScope() { link_.onProgress = std::move(previous_); }

}  // namespace vornix
