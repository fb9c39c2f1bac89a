// Choosing and opening the parallel-port backend: --port=ppdev (the default)
// goes through the Linux parport driver, --port=direct through ioperm.
#pragma once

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

// The value of --port=...: "ppdev" or "direct", in any case. nullopt for
// anything else.
std::optional<PortBackend> ParsePortBackend(std::string_view value);

std::string_view PortBackendName(PortBackend backend);

// Opens LPT<lptNumber> (1 = LPT1): ppdev uses /dev/parport<lptNumber - 1>,
// direct I/O the base address from the port table (0: not installed). A
// failure says why in words the user can act on.
Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber,
                                                              std::uint16_t baseAddress);
Result<std::unique_ptr<PortIo>, std::string> OpenParallelPort(PortBackend backend, int lptNumber,
                                                              std::uint16_t baseAddress,
                                                              PpdevSyscalls& ppdev,
                                                              DirectIoSyscalls& direct);

// The link's way of opening a port, over the chosen backend.
class PlatformPortOpener final : public PortOpener {
 public:
  explicit PlatformPortOpener(PortBackend backend);
  PlatformPortOpener(PortBackend backend, PpdevSyscalls& ppdev, DirectIoSyscalls& direct)
      : backend_(backend), ppdev_(ppdev), direct_(direct) {}

  std::unique_ptr<PortIo> Open(int lptNumber, std::uint16_t base, std::string* whyNot) override;

 private:
  PortBackend backend_;
  PpdevSyscalls& ppdev_;
  DirectIoSyscalls& direct_;
};

}  // namespace vornix
