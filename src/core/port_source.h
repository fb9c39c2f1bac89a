// Where the link's ports come from, built from the program's options: the
// simulated machine with its options (--simulate), or the platform backend
// (ppdev or direct I/O, --port) over the Linux table of parallel ports. The
// window and the script front end both start from here.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/direct_io_privilege.h"
#include "core/program_options.h"
#include "link/link_clock.h"
#include "link/port_discovery.h"
#include "ports/direct_port.h"
#include "sim/sim_machine.h"

namespace vornix {

class PortSource {
 public:
  // Builds the source the options ask for. `root` is where /proc lives (tests
  // give a directory of their own). Fails with a sentence the person can act
  // on (a bad image= or state= of the simulator, say).
  static Result<std::unique_ptr<PortSource>> Build(const ProgramOptions& options,
                                                   const std::filesystem::path& root = "/");
  // The same for a program that may hold more privilege than the person's
  // (direct_io_privilege.h): with --port=direct the table's ports are
  // granted through `direct` first; then, before any file is touched, the
  // privilege is given up for good. A failure to give it up fails the build.
  static Result<std::unique_ptr<PortSource>> Build(const ProgramOptions& options, const std::filesystem::path& root,
                                                   Privilege& privilege, DirectIoSyscalls& direct);
  PortSource(const PortSource&) = delete;
  PortSource& operator=(const PortSource&) = delete;
  ~PortSource();

  // The BIOS-table equivalent: LPT1..LPT3 base addresses, 0 when absent.
  const PortTable& table() const { return table_; }
  PortOpener& opener() { return *opener_; }
  // The ports the parport driver lists, numbered (ppdev only; empty
  // otherwise).
  const std::vector<SystemPort>& systemPorts() const { return systemPorts_; }
  // Why the table is empty, in words the person can act on; "" when it is not.
  std::string NoPortReason() const;
  // The simulated machine, or nullptr on real ports.
  sim::SimulatedMachine* machine() { return machine_.get(); }
  // The clock for the link on these ports: real time, but on the simulated
  // programmer the settle delays take no time (its lines need none to
  // settle). nullptr: the link's own system clock.
  LinkClock* clock() { return clock_.get(); }

 private:
  PortSource() = default;
  PortTable table_;
  std::vector<SystemPort> systemPorts_;
  bool direct_ = false;
  std::filesystem::path root_;
  std::unique_ptr<sim::SimulatedMachine> machine_;
  std::unique_ptr<GrantedDirectIo> granted_;
  std::unique_ptr<PortOpener> platform_;
  PortOpener* opener_ = nullptr;
  std::unique_ptr<LinkClock> clock_;
};

}  // namespace vornix
