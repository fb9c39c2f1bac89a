/*
 * Builds the port table and the opener for one of three sources: the simulator, direct I/O or the
 * system's parallel ports. Whatever needs privilege happens first, then the privilege is dropped,
 * and only afterwards are simulator options parsed or system ports listed. The finished source
 * owns the objects its opener_ points to.
 */
#include "core/port_source.h"

#include "base/printable.h"
#include "ports/port_factory.h"
#include "ports/ppdev_port.h"

namespace vornix {

PortSource::~PortSource() = default;

Result<std::unique_ptr<PortSource>> PortSource::Build(const ProgramOptions& options,
                                                      const std::filesystem::path& root) {
  // Empty arguments never ask for direct I/O, so AtStart drops anything raised before the main
  // overload runs.
  auto privilege = Privilege::AtStart({});  // nothing raised in tests; dropped at once otherwise
  if (!privilege) return Fail(privilege.error());
  return Build(options, root, *privilege, RealDirectIoSyscalls());
}

Result<std::unique_ptr<PortSource>> PortSource::Build(const ProgramOptions& options, const std::filesystem::path& root,
                                                      Privilege& privilege, DirectIoSyscalls& direct) {
  std::unique_ptr<PortSource> source(new PortSource);
  // Simulation overrides a direct port here too, in agreement with AsksForDirectIo.
  const bool directIo = !options.simulate && options.port == PortBackend::Direct;
  source->direct_ = directIo;
  source->root_ = root;
  if (directIo) {
    // Before the privilege goes: the BIOS data area needs it too.
    source->table_ = DirectPortTable(root, options.directBases);
    // Access is requested now for every base in the table, since it could not be obtained after
    // the drop. Without raised privilege, granted_ stays null and the caller's syscalls are used.
    if (privilege.raised()) {
      source->granted_ = std::make_unique<GrantedDirectIo>(direct);
      source->granted_->Grant(source->table_.lptBase.data(), source->table_.lptBase.size());
    }
  }
  // Runs for every source, not just direct I/O; when nothing is raised it does nothing.
  if (auto dropped = privilege.Drop(); !dropped) return Fail(dropped.error());

  if (options.simulate) {
    auto parsed = sim::ParseSimOptions(*options.simulate);
    // Both messages quote what was typed, or a file's name and contents (a
    // state file that cannot be read): shown, not obeyed, by the terminal.
    if (!parsed) return Fail(Printable(parsed.error()));
    auto created = sim::SimulatedMachine::Create(*parsed);
    if (!created) return Fail("--simulate: " + Printable(created.error()));
    source->machine_ = std::move(created).value();
    source->table_ = source->machine_->BiosPortTable();
    // A plain pointer into machine_, valid only while this source keeps the machine.
    source->opener_ = source->machine_.get();
    source->clock_ = std::make_unique<NoSettleClock>();
  } else {
    DirectIoSyscalls& io = source->granted_ ? *source->granted_ : direct;
    if (!directIo) {
      source->systemPorts_ = ListSystemPorts(root);
      // The ports are numbered before the table is made from them, so the order of these two calls
      // matters.
      NumberLptPorts(source->systemPorts_, ReadBiosDataArea(root));
      source->table_ = PortTableOf(source->systemPorts_);
    }
    source->platform_ = std::make_unique<PlatformPortOpener>(options.port, RealPpdevSyscalls(), io, source->table_);
    source->opener_ = source->platform_.get();
  }
  return source;
}

std::string PortSource::NoPortReason() const {
  // A simulated machine gives no reason even when its table is empty.
  if (table_.any() || machine_) return "";
  if (direct_)
    return "No parallel port was found for direct I/O: the BIOS data area cannot be read (it needs "
           "root, and no kernel lockdown) or lists none, and no parport driver lists one. Give the "
           "port's base address outright: --port=direct:378 for a port at 0x378.";
  // Uses the root and port list that Build stored, so the explanation describes the same search.
  return NoPortExplanation(root_, systemPorts_);
}

}  // namespace vornix
