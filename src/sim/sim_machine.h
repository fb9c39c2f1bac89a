// The simulated PC side: which LPT ports exist, where they are, and the
// programmer on one of them. Built from the --simulate options; owns the
// part's state file.
//
// Base addresses: LPT1 0x378, LPT2 0x278, LPT3 0x3BC (0 when not installed).
// The programmer hangs on lpt=N; the other installed ports have nothing on
// their cable.
//
// With state=FILE the part is saved whenever a command that changed it ends
// (after its last answer), at a select-line reset or a pulled cable that cut
// a command short, and when the machine is destroyed; a run that reads only
// never rewrites the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "link/port_discovery.h"
#include "sim/sim_options.h"
#include "sim/simulated_programmer.h"

namespace vornix::sim {

inline constexpr std::array<std::uint16_t, 3> kLptBases{0x378, 0x278, 0x3BC};

class SimulatedMachine final : public PortOpener {
 public:
  // Builds the part (state file, image, erased, protected, in that order of
  // precedence: an image or `erased` replaces what the state file holds), its
  // faults and the programmer, and opens the wire log file (log=). Creates the
  // state file when it is missing. Errors are sentences for the user; a start
  // that fails leaves the state file as it was.
  static Result<std::unique_ptr<SimulatedMachine>, std::string> Create(const SimOptions& options);

  // Saves the part if it changed since the last save.
  ~SimulatedMachine() override;
  SimulatedMachine(const SimulatedMachine&) = delete;
  SimulatedMachine& operator=(const SimulatedMachine&) = delete;

  // The BIOS-table equivalent.
  PortTable BiosPortTable() const;

  // A handle on installed port n (1..3); nullptr with a reason otherwise. The
  // handle forwards to the machine's port, which keeps its state (and the
  // programmer its wire log) across handles; the machine must outlive it.
  std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) override;

  SimulatedProgrammer& programmer() { return *programmer_; }
  const SimOptions& options() const { return options_; }

  // The last failure to save the state file, if any (the run goes on).
  const std::optional<std::string>& stateError() const { return stateError_; }
  // Saves now if the part changed.
  Result<void, std::string> SaveState();

 private:
  SimulatedMachine(const SimOptions& options, PartModel part);

  SimOptions options_;
  std::unique_ptr<SimulatedProgrammer> programmer_;
  std::array<std::unique_ptr<PortIo>, 3> emptyPorts_;
  std::optional<std::string> stateError_;
};

}  // namespace vornix::sim
