#include "core/port_source.h"

#include "ports/port_factory.h"

namespace vornix {

namespace {

class SimulatorClock final : public LinkClock {
 public:
  LinkTimePoint Now() override { return std::chrono::steady_clock::now(); }
  void Settle() override {}
};

}  // namespace

PortSource::~PortSource() = default;

Result<std::unique_ptr<PortSource>> PortSource::Build(const ProgramOptions& options,
                                                      const std::filesystem::path& root) {
  std::unique_ptr<PortSource> source(new PortSource);
  if (options.simulate) {
    auto parsed = sim::ParseSimOptions(*options.simulate);
    if (!parsed) return Fail(parsed.error());
    auto created = sim::SimulatedMachine::Create(*parsed);
    if (!created) return Fail("--simulate: " + created.error());
    source->machine_ = std::move(created).value();
    source->table_ = source->machine_->BiosPortTable();
    source->opener_ = source->machine_.get();
    source->clock_ = std::make_unique<SimulatorClock>();
  } else {
    source->platform_ = std::make_unique<PlatformPortOpener>(options.port);
    source->table_ = ReadBiosPortTable(root);
    source->opener_ = source->platform_.get();
  }
  return source;
}

}  // namespace vornix
