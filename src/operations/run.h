// One run of a device operation: the session and the Operator it reports to,
// the key hints it has lit, what it is doing at the moment (for the message
// when the programmer stops answering) and the progress forwarding of the
// long exchanges. The steps of the operations take a Run; the entry points of
// operations.h make one and catch the communication failure once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/communication_failure.h"
#include "operations/operator.h"
#include "operations/outcome.h"
#include "operations/session.h"

namespace vornix {

class Run {
 public:
  Run(Session& session, Operator& person) : s(session), op(person), device(session.CurrentDevice()) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Session& s;
  Operator& op;
  const DeviceInfo& device;

  Buffer& buffer() { return s.buffer; }
  OperationResults& results() { return s.results; }
  LinkPort& link() { return s.link; }
  int programTop() const { return s.buffer.programTop; }
  int eepromSize() const { return s.buffer.eepromSize; }

  // HighlightKeyHint, remembering which hints are lit.
  void Hint(KeyHint hint, bool on);
  // Turns off every hint this run lit and has not turned off.
  void HintsOff();

  // What the next exchanges do: the stage of a communication failure.
  void Doing(Stage what) { doing_ = what; }
  Stage doing() const { return doing_; }

  // Beep, then the one "COMMUNICATION FAILURE" message for what was being
  // done; the outcome says so.
  void ReportCommunicationFailure();

  // How the run ended, built up by its steps.
  Outcome outcome;
  // Ends the run as failed in `area`, as `d` saw it.
  void Fail(AreaDifference d, AreaFailure how);
  // The run's outcome with the figures the session's results hold.
  Outcome Finish();
  // The last compare of each area this run made, as it saw it.
  void Saw(AreaDifference d);
  const AreaDifference* Seen(Area area) const;

 private:
  unsigned lit_ = 0;
  std::vector<AreaDifference> seen_;
  Stage doing_ = Stage::Talking;
};

// Forwards the link's progress of one long exchange to Operator::Progress
// under a stage name while it lives; the link's previous listener comes back
// afterwards, also when the exchange throws.
class ProgressScope {
 public:
  ProgressScope(Run& run, const char* stage);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  LinkPort& link_;
  std::function<void(int, int)> previous_;
};

// Runs body(run) on a fresh Run and returns its outcome; a programmer that
// stops answering ends it with the hints it lit turned off and one message.
template <class Body>
Outcome Guarded(Session& s, Operator& op, Body&& body) {
  Run run(s, op);
  try {
    body(run);
  } catch (const CommunicationFailure&) {
    run.ReportCommunicationFailure();
  }
  return run.Finish();
}

// What an entry point returns in DemoMode.
inline Outcome DemoOutcome() { return Outcome{.ending = Ending::DemoMode}; }

// The same inside a run that goes on afterwards (a button of a form that
// stays open): the failure of this step is reported, the run is not ended.
template <class Body>
bool GuardedStep(Run& run, Body&& body) {
  try {
    body();
    return true;
  } catch (const CommunicationFailure&) {
    run.ReportCommunicationFailure();
    return false;
  }
}

}  // namespace vornix
