#include "platform/port_factory.h"

#include <fmt/format.h>

#include "base/ascii.h"
#include "platform/direct_port.h"
#include "platform/ppdev_port.h"

namespace vornix {
std::optional<PortBackend> ParsePortBackend(std::string_view value) {
  if (AsciiEqualsIgnoreCase(value, "ppdev")) return PortBackend::Ppdev;
  if (AsciiEqualsIgnoreCase(value, "direct")) return PortBackend::Direct;
  return std::nullopt;
}

std::string_view PortBackendName(PortBackend backend) {
  return backend == PortBackend::Direct ? "direct" : "ppdev";
}

PortOpenResult OpenParallelPort(PortBackend backend, int lptNumber, std::uint16_t baseAddress,
                                PpdevSyscalls& ppdev, DirectIoSyscalls& direct) {
  PortOpenResult result;
  if (lptNumber < 1) {
    result.error = fmt::format("There is no parallel port LPT{}.", lptNumber);
    return result;
  }
  if (backend == PortBackend::Ppdev) {
    result.port = PpdevPort::Open(lptNumber - 1, ppdev, result.error);
  } else if (baseAddress == 0) {
    result.error = fmt::format("LPT{} is not installed: the system reports no base address for it.",
                               lptNumber);
  } else {
    result.port = DirectPort::Open(baseAddress, direct, result.error);
  }
  return result;
}

PortOpenResult OpenParallelPort(PortBackend backend, int lptNumber, std::uint16_t baseAddress) {
  return OpenParallelPort(backend, lptNumber, baseAddress, RealPpdevSyscalls(), RealDirectIoSyscalls());
}

PlatformPortOpener::PlatformPortOpener(PortBackend backend)
    : PlatformPortOpener(backend, RealPpdevSyscalls(), RealDirectIoSyscalls()) {}

std::unique_ptr<PortIo> PlatformPortOpener::Open(int lptNumber, std::uint16_t base, std::string* whyNot) {
  PortOpenResult r = OpenParallelPort(backend_, lptNumber, base, ppdev_, direct_);
  if (!r.port && whyNot) *whyNot = std::move(r.error);
  return std::move(r.port);
}

}  // namespace vornix
