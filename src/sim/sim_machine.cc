/*
 * Builds a simulated PC from the parsed options and keeps its part in step with the state file.
 * Create prepares the part completely before handing it to the programmer, which owns it from then
 * on. Later saves go through SaveState, called when the programmer reports a changed part and
 * again on destruction, and it writes only if the changed flag is set. Open hands out forwarding
 * handles to ports that the machine continues to own.
 */
#include "sim/sim_machine.h"

#include <fmt/format.h>

#include "device/catalogue.h"
#include "link/port_io.h"
#include "sim/image.h"
#include "sim/state_file.h"

namespace vornix::sim {

Result<std::unique_ptr<SimulatedMachine>, std::string> SimulatedMachine::Create(const SimOptions& options) {
  const DeviceInfo* device = FindDeviceByName(options.part);
  if (device == nullptr) return Fail(fmt::format("--simulate: unknown part '{}'", options.part));

  PartModel part(*device);
  bool fromState = false;
  // With an image or `erased` the part starts afresh: the state file is not
  // read (so one that is of no use can be replaced this way), only written.
  if (options.state && !options.image && !options.erased) {
    auto load = LoadStateFile(*options.state, *device);
    if (!load) return Fail(load.error());
    // An empty result is not an error: the part stays erased, and the save further down creates
    // the file.
    if (load->has_value()) {
      part = std::move(**load);
      fromState = true;
    }
  }
  if (options.image) {
    if (auto loaded = LoadImage(*options.image, part); !loaded) return Fail(loaded.error());
  }
  if (options.protect) part.ProtectAll();
  // A part just loaded matches its file, so it must not count as changed. With protection
  // requested the flag is kept, so the new configuration gets written.
  if (fromState && !options.protect) part.ClearChanged();
  // The faults are set last because assigning a loaded part replaces the whole object, faults
  // included.
  part.SetStuckCell(options.stuck);
  part.SetStuckEepromCell(options.eepromStuck);

  // The constructor is private, so make_unique cannot call it. The local part is moved from here,
  // and later steps must use the one the programmer holds.
  std::unique_ptr<SimulatedMachine> m(new SimulatedMachine(options, std::move(part)));
  PartModel& held = m->programmer_->part();
  if (options.logFile) {
    if (auto opened = m->programmer_->wireRecorder().WriteTo(*options.logFile); !opened) {
      // Returning destroys the machine, and its destructor would otherwise save a changed part.
      held.ClearChanged();  // a start that fails leaves the state file alone
      return Fail(opened.error());
    }
  }
  if (options.state && (!fromState || held.changed())) {
    // A missing file is created now; a loaded one is only rewritten when changed.
    if (auto saved = SaveStateFile(*options.state, held); !saved) return Fail(saved.error());
    held.ClearChanged();
  }
  return m;
}

SimulatedMachine::SimulatedMachine(const SimOptions& options, PartModel part) : options_(options) {
  ProgrammerSettings s;
  s.port = options.port;
  s.serialNumber = options.serialNumber;
  s.noPower = options.noPower;
  s.pullAfter = options.pullAfter;
  s.powerOffAfter = options.powerOffAfter;
  s.replugAfter = options.replug;
  s.programStatus236 = options.programStatus236;
  s.configStatus236 = options.configStatus236;
  s.slow = options.slow;
  s.iterations = options.iterations;
  programmer_ = std::make_unique<SimulatedProgrammer>(std::move(part), s);
  // Index 0 is LPT1. The programmer's own slot stays null, so Open has to test for that port
  // before it uses this array.
  for (std::size_t i = 0; i < emptyPorts_.size(); ++i)
    if (options.ports[i] && static_cast<int>(i) + 1 != options.lpt)
      emptyPorts_[i] = std::make_unique<EmptyPort>(options.port);
  programmer_->SetPartChangedHandler([this](PartModel&) {
    if (auto saved = SaveState(); !saved) stateError_ = saved.error();
  });
}

SimulatedMachine::~SimulatedMachine() {
  try {
    (void)SaveState();
  } catch (...) {
    // Nothing sensible to do at this point; the previous state file stays.
  }
}

Result<void, std::string> SimulatedMachine::SaveState() {
  PartModel& part = programmer_->part();
  if (!options_.state || !part.changed()) return Ok();
  auto saved = SaveStateFile(*options_.state, part);
  // After a failed save the part stays marked as changed, so the next call tries again.
  if (saved) part.ClearChanged();
  return saved;
}

PortTable SimulatedMachine::BiosPortTable() const {
  PortTable t;
  for (std::size_t i = 0; i < 3; ++i) t.lptBase[i] = options_.ports[i] ? kLptBases[i] : 0;
  return t;
}

std::unique_ptr<PortIo> SimulatedMachine::Open(int lptNumber, std::uint16_t /*base*/, std::string* whyNot) {
  if (lptNumber < 1 || lptNumber > 3 || !options_.ports[static_cast<std::size_t>(lptNumber - 1)]) {
    if (whyNot) *whyNot = fmt::format("LPT{} is not installed in the simulated PC", lptNumber);
    return nullptr;
  }
  if (lptNumber == options_.lpt) return std::make_unique<ForwardingPort>(*programmer_);
  return std::make_unique<ForwardingPort>(*emptyPorts_[static_cast<std::size_t>(lptNumber - 1)]);
}

}  // namespace vornix::sim
