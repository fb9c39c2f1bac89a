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

#include "link/communication_failure.h"
#include "operations/operator.h"
#include "operations/session.h"

namespace vornix {

class Run {
 public:
  Run(Session& session, Operator& op) : s(session), op(op), device(session.CurrentDevice()) {}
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

  // What the next exchanges do, as the failure message words it
  // ("programming program memory").
  void Doing(std::string_view what) { doing_ = what; }
  const std::string& doing() const { return doing_; }

  // Beep, then the one "COMMUNICATION FAILURE" message for what was being done.
  void ReportCommunicationFailure();

 private:
  unsigned lit_ = 0;
  std::string doing_ = "talking to the programmer";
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

// Runs body(run) on a fresh Run; a programmer that stops answering ends it
// with the hints it lit turned off and one message. Returns false then.
template <class Body>
bool Guarded(Session& s, Operator& op, Body&& body) {
  Run run(s, op);
  try {
    body(run);
    return true;
  } catch (const CommunicationFailure&) {
    run.ReportCommunicationFailure();
    return false;
  }
}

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
