// The PC's parallel ports as vornix-cli sees them: the platform backend over
// the Linux port table, or simulated programmers, one for each --simulate
// (or one for each port of --lpt from a single --simulate that names no
// port), each with its own part and state. And the start of one
// programmer's link on one of those ports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/cli_options.h"
#include "core/port_source.h"
#include "link/port_discovery.h"
#include "operations/session.h"
#include "sim/sim_machine.h"

namespace vornix::cli {

class CliPorts final : public PortOpener {
 public:
  static Result<std::unique_ptr<CliPorts>> Build(const CliOptions& options);

  const PortTable& table() const { return table_; }
  // The simulated machine whose programmer hangs on LPTn; nullptr on real
  // ports or where no simulated programmer is.
  sim::SimulatedMachine* MachineOn(int lpt);
  bool simulated() const { return simulated_; }
  // The clock for a link on these ports (PortSource::clock): the simulators'
  // (no settle delays, shared: it has no state), or nullptr for the link's
  // own on real ports.
  LinkClock* clock();
  // Why the table is empty ("" when it is not, or on simulated ports).
  const std::string& noPortReason() const { return noPortReason_; }

  std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) override;

 private:
  CliPorts() = default;
  std::vector<std::unique_ptr<PortSource>> sources_;
  PortTable table_;
  bool simulated_ = false;
  std::string noPortReason_;
};

// The --simulate option texts, one per simulated programmer: a single one
// that names no lpt= is given each port of `lpts` (a state= file then gets
// the port's number: FILE.lpt2), the others are taken as they are. Fails
// when two name the same port.
Result<std::vector<std::string>> SimulatorTexts(const std::vector<std::string>& simulate, const std::vector<int>& lpts);

struct LinkOutcome {
  bool linked = false;
  std::string portType;  // "BIDIRECTIONAL" or "STANDARD" when linked
  std::string why;       // when not linked: one or more sentences the person can act on
};

// Finds the programmer on LPT`lpt` (0: the first port where one answers),
// tests the port type (unless `standard`) and announces a bidirectional
// port, as the window's start-up does; nothing asks the person anything.
LinkOutcome StartSessionLink(Session& session, CliPorts& ports, int lpt, bool standard);

// The power-down of the window's exit. Empty when it went through, else the
// "NON-CRITICAL COMMUNICATION FAILURE" lines.
std::vector<std::string> PowerDown(Session& session);

}  // namespace vornix::cli
