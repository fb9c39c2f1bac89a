#include "ports/port_factory.h"

#include <fmt/format.h>

#include "ports/direct_port.h"
#include "ports/ppdev_port.h"

namespace vornix {
namespace {

bool EqualsCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<PortBackend> ParsePortBackend(std::string_view value) {
  if (EqualsCaseBlind(value, "ppdev")) return PortBackend::Ppdev;
  if (EqualsCaseBlind(value, "direct")) return PortBackend::Direct;
  return std::nullopt;
}

std::string_view PortBackendName(PortBackend backend) {
  return backend == PortBackend::Direct ? "direct" : "ppdev";
}

namespace {

// The port as the link takes it, whichever backend opened it.
template <class Port>
Result<std::unique_ptr<PortIo>, std::string> AsPortIo(Result<std::unique_ptr<Port>, std::string> r) {
  if (!r) return Fail(r.error());
  return std::unique_ptr<PortIo>(std::move(r).value());
}

}  // namespace

Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber,
                                                              std::uint16_t baseAddress,
                                                              PpdevSyscalls& ppdev,
                                                              DirectIoSyscalls& direct) {
  if (lptNumber < 1) return Fail(fmt::format("There is no parallel port LPT{}.", lptNumber));
  if (backend == PortBackend::Ppdev) return AsPortIo(PpdevPort::Open(lptNumber - 1, ppdev));
  if (baseAddress == 0)
    return Fail(fmt::format("LPT{} is not installed: the system reports no base address for it.",
                            lptNumber));
  return AsPortIo(DirectPort::Open(baseAddress, direct));
}

Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber,
                                                              std::uint16_t baseAddress) {
  return OpenParallelPort(backend, lptNumber, baseAddress, RealPpdevSyscalls(), RealDirectIoSyscalls());
}

PlatformPortOpener::PlatformPortOpener(PortBackend backend)
    : PlatformPortOpener(backend, RealPpdevSyscalls(), RealDirectIoSyscalls()) {}

std::unique_ptr<PortIo> PlatformPortOpener::Open(int lptNumber, std::uint16_t base, std::string* whyNot) {
  auto r = OpenParallelPort(backend_, lptNumber, base, ppdev_, direct_);
  if (!r) {
    if (whyNot) *whyNot = r.error();
    return nullptr;
  }
  return std::move(r).value();
}

}  // namespace vornix
