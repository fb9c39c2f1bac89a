#include "ports/port_factory.h"

#include <charconv>

#include <fmt/format.h>

#include "base/ascii.h"
#include "ports/direct_port.h"
#include "ports/ppdev_port.h"

namespace vornix {
std::optional<PortSpec> ParsePortSpec(std::string_view value) {
  if (AsciiEqualsIgnoreCase(value, "ppdev")) return PortSpec{PortBackend::Ppdev, {}};
  if (AsciiEqualsIgnoreCase(value, "direct")) return PortSpec{PortBackend::Direct, {}};
  constexpr std::string_view kDirect = "direct:";
  if (value.size() <= kDirect.size() || !AsciiEqualsIgnoreCase(value.substr(0, kDirect.size()), kDirect))
    return std::nullopt;
  PortSpec spec{PortBackend::Direct, {}};
  std::string_view rest = value.substr(kDirect.size());
  for (std::size_t n = 0;; ++n) {
    const std::size_t comma = rest.find(',');
    std::string_view one = rest.substr(0, comma);
    if (one.size() > 2 && one[0] == '0' && (one[1] == 'x' || one[1] == 'X')) one.remove_prefix(2);
    unsigned value16 = 0;
    const auto [end, ec] = std::from_chars(one.data(), one.data() + one.size(), value16, 16);
    // Three registers from the base on must lie within the I/O space.
    if (n == spec.bases.size() || one.empty() || ec != std::errc() || end != one.data() + one.size() || value16 == 0 ||
        value16 > 0xFFFD)
      return std::nullopt;
    spec.bases[n] = static_cast<std::uint16_t>(value16);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return spec;
}

std::string_view PortBackendName(PortBackend backend) { return backend == PortBackend::Direct ? "direct" : "ppdev"; }

namespace {

// The port as the link takes it, whichever backend opened it.
template <class Port>
Result<std::unique_ptr<PortIo>, std::string> AsPortIo(Result<std::unique_ptr<Port>, std::string> r) {
  if (!r) return Fail(r.error());
  return std::unique_ptr<PortIo>(std::move(r).value());
}

}  // namespace

Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber, int parportIndex,
                                                              std::uint16_t baseAddress, PpdevSyscalls& ppdev,
                                                              DirectIoSyscalls& direct) {
  if (lptNumber < 1 || (backend == PortBackend::Ppdev && parportIndex < 0))
    return Fail(fmt::format("There is no parallel port LPT{}.", lptNumber));
  if (backend == PortBackend::Ppdev) return AsPortIo(PpdevPort::Open(parportIndex, lptNumber, ppdev));
  if (baseAddress == 0)
    return Fail(fmt::format("LPT{} is not installed: the system reports no base address for it.", lptNumber));
  return AsPortIo(DirectPort::Open(baseAddress, direct));
}

std::unique_ptr<PortIo> PlatformPortOpener::Open(int lptNumber, std::uint16_t base, std::string* whyNot) {
  auto r = OpenParallelPort(backend_, lptNumber, table_.parportIndex(lptNumber), base, ppdev_, direct_);
  if (!r) {
    if (whyNot) *whyNot = r.error();
    return nullptr;
  }
  return std::move(r).value();
}

}  // namespace vornix
