// Choosing and opening the parallel-port backend: --port=ppdev (the default)
// goes through the Linux parport driver, --port=direct through ioperm, and
// --port=direct:ADDR[,ADDR[,ADDR]] gives LPT1.. their base addresses (hex)
// outright.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "link/port_discovery.h"
#include "link/port_io.h"

namespace vornix {

class PpdevSyscalls;
class DirectIoSyscalls;

enum class PortBackend { Ppdev, Direct };

inline constexpr PortBackend kDefaultPortBackend = PortBackend::Ppdev;

struct PortSpec {
  PortBackend backend = kDefaultPortBackend;
  std::array<std::uint16_t, 3> bases{};  // given outright for direct I/O; 0: not given
};

// The value of --port=...: "ppdev", "direct" or "direct:" and one to three
// hexadecimal base addresses joined by commas (0x allowed), in any case.
// nullopt for anything else.
std::optional<PortSpec> ParsePortSpec(std::string_view value);
inline std::optional<PortBackend> ParsePortBackend(std::string_view value) {
  const auto spec = ParsePortSpec(value);
  return spec ? std::optional<PortBackend>(spec->backend) : std::nullopt;
}

std::string_view PortBackendName(PortBackend backend);

// Opens LPT<lptNumber> (1 = LPT1): ppdev uses /dev/parport<parportIndex>,
// direct I/O the base address from the port table (0: not installed). A
// failure says why in words the user can act on.
Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber, int parportIndex,
                                                              std::uint16_t baseAddress, PpdevSyscalls& ppdev,
                                                              DirectIoSyscalls& direct);

// The link's way of opening a port, over the chosen backend; `table` tells
// which parport<N> each LPT number is.
class PlatformPortOpener final : public PortOpener {
 public:
  PlatformPortOpener(PortBackend backend, PpdevSyscalls& ppdev, DirectIoSyscalls& direct, const PortTable& table = {})
      : backend_(backend), ppdev_(ppdev), direct_(direct), table_(table) {}

  std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) override;

 private:
  PortBackend backend_;
  PpdevSyscalls& ppdev_;
  DirectIoSyscalls& direct_;
  PortTable table_;
};

}  // namespace vornix
