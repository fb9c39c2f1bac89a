#include "core/port_source.h"

#include <variant>

#include "base/printable.h"
#include "ports/port_factory.h"

namespace vornix {

PortSource::~PortSource() = default;

Result<std::unique_ptr<PortSource>> PortSource::Build(const ProgramOptions& options,
                                                      const std::filesystem::path& root) {
  std::unique_ptr<PortSource> source(new PortSource);
  if (options.simulate) {
    auto parsed = sim::ParseSimOptions(*options.simulate);
    // Both messages quote what was typed, or a file's name and contents (a
    // state file that cannot be read): shown, not obeyed, by the terminal.
    if (auto* err = std::get_if<sim::SimOptionsError>(&parsed)) return Fail(Printable(err->message));
    auto created = sim::SimulatedMachine::Create(std::get<sim::SimOptions>(parsed));
    if (auto* err = std::get_if<std::string>(&created)) return Fail("--simulate: " + Printable(*err));
    source->machine_ = std::move(std::get<std::unique_ptr<sim::SimulatedMachine>>(created));
    source->table_ = source->machine_->BiosPortTable();
    source->opener_ = source->machine_.get();
  } else {
    source->platform_ = std::make_unique<PlatformPortOpener>(options.port);
    source->table_ = ReadBiosPortTable(root);
    source->opener_ = source->platform_.get();
  }
  return source;
}

}  // namespace vornix
