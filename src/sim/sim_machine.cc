#include "sim/sim_machine.h"

#include <fmt/format.h>

#include "device/catalogue.h"
#include "link/port_io.h"
#include "sim/image.h"
#include "sim/state_file.h"

namespace vornix::sim {

std::variant<std::unique_ptr<SimulatedMachine>, std::string> SimulatedMachine::Create(
    const SimOptions& options) {
  const DeviceInfo* device = FindDeviceByName(options.part);
  if (device == nullptr) return fmt::format("--simulate: unknown part '{}'", options.part);

  PartModel part(*device);
  bool fromState = false;
  if (options.state) {
    StateLoad load = LoadStateFile(*options.state, *device);
    if (load.status == StateLoad::Status::Failed) return load.error;
    if (load.status == StateLoad::Status::Loaded && !options.image && !options.erased) {
      part = std::move(*load.part);
      fromState = true;
    }
  }
  if (options.image) {
    if (auto e = LoadImage(*options.image, part)) return *e;
  }
  if (options.protect) part.ProtectAll();
  if (fromState && !options.protect) part.ClearChanged();
  part.SetStuckCell(options.stuck);

  std::unique_ptr<SimulatedMachine> m(new SimulatedMachine(options, std::move(part)));
  PartModel& held = m->programmer_->part();
  if (options.state && (!fromState || held.changed())) {
    // A missing file is created now; a loaded one is only rewritten when changed.
    if (auto e = SaveStateFile(*options.state, held)) return *e;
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
  s.slow = options.slow;
  s.iterations = options.iterations;
  programmer_ = std::make_unique<SimulatedProgrammer>(std::move(part), s);
  for (std::size_t i = 0; i < emptyPorts_.size(); ++i)
    if (options.ports[i] && static_cast<int>(i) + 1 != options.lpt) emptyPorts_[i] = std::make_unique<EmptyPort>(options.port);
  programmer_->SetPartChangedHandler([this](PartModel&) {
    if (auto e = SaveState()) stateError_ = e;
  });
}

SimulatedMachine::~SimulatedMachine() {
  try {
    SaveState();
  } catch (...) {
    // Nothing sensible to do at this point; the previous state file stays.
  }
}

std::optional<std::string> SimulatedMachine::SaveState() {
  PartModel& part = programmer_->part();
  if (!options_.state || !part.changed()) return std::nullopt;
  auto e = SaveStateFile(*options_.state, part);
  if (!e) part.ClearChanged();
  return e;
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
