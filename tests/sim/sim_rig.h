// A simulated PC with the programmer, and the program's link on it, started
// up the way start-up does it: explicit port, probe, port-type test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/handshake.h"
#include "link/link_clock.h"
#include "link/link_port.h"
#include "link/port_discovery.h"
#include "sim/sim_machine.h"
#include "sim/sim_options.h"

namespace vornix::sim::testing {

inline SimOptions Options(const std::string& text) {
  auto parsed = ParseSimOptions(text);
  if (!parsed) {
    ADD_FAILURE() << parsed.error();
    return SimOptions{};
  }
  return *parsed;
}

inline std::unique_ptr<SimulatedMachine> Machine(const std::string& text) {
  auto made = SimulatedMachine::Create(Options(text));
  if (!made) {
    ADD_FAILURE() << made.error();
    return nullptr;
  }
  return std::move(made).value();
}

// The protocol checker's findings, one per line, for a failure message.
inline std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += "\n  " + t;
  return out;
}

// For tests that drive a SimulatedProgrammer through a LinkPort of their own.
inline void ExpectStrictHost(const SimulatedProgrammer& sim) {
  EXPECT_TRUE(sim.violations().empty()) << "protocol violations:" << Joined(sim.violations());
}

// A strict host: whatever a test does through the rig, the programmer must
// have seen nothing that breaks the handshake or the command set. A test that
// provokes violations on purpose says so with expectViolations.
struct Rig {
  explicit Rig(const std::string& options) : machine(Machine(options)) { link.SetClock(clock); }
  ~Rig() {
    if (machine && !expectViolations) {
      EXPECT_TRUE(sim().violations().empty()) << "protocol violations:" << Joined(sim().violations());
    }
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Start-up on the programmer's port; returns whether the probe answered.
  bool StartUp(bool statusEnabled = true) {
    const PortTable table = machine->BiosPortTable();
    const auto lpt = static_cast<std::uint16_t>(machine->options().lpt);
    if (SelectPort(link, table, lpt, *machine) != PortSelection::Linked) return false;
    portText = DetectPortType(link, false, statusEnabled);
    return true;
  }

  SimulatedProgrammer& sim() { return machine->programmer(); }
  PartModel& part() { return sim().part(); }
  WireLog Log() { return TransfersOf(sim().wireLog()); }
  void ClearLog() { sim().ClearWireLog(); }

  std::unique_ptr<SimulatedMachine> machine;
  SteppingClock clock;
  LinkPort link;
  std::string portText;
  bool expectViolations = false;
};

inline WireEntry S(std::uint8_t lo, std::uint8_t hi) { return WireEntry::Sent(lo, hi); }
inline WireEntry A(std::uint16_t w) { return WireEntry::Answered(w); }

inline const char* PortOption(PortType t) {
  return t == PortType::Bidirectional ? "port=bidirectional" : "port=standard";
}
inline std::string PortName(const ::testing::TestParamInfo<PortType>& info) {
  return info.param == PortType::Bidirectional ? "Bidirectional" : "Standard";
}

}  // namespace vornix::sim::testing
