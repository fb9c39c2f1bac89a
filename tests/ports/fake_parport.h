// A stand-in for the Linux parport driver behind /dev/parportN, modelled on
// what ppdev and parport_pc do: the exclusive flag only before the first
// claim (and then a claim fails with ENXIO while another driver is
// registered), a claim that waits in vain for a holder failing with EINTR
// (the backend bounds it), everything but the mode queries only while claimed, PPWCONTROL and
// PPRCONTROL carrying bits 0-3 (a set bit 5 in PPWCONTROL reverses the data
// lines, a clear one does not switch them back), and data lines that read
// what the programmer drives only while reversed on a tri-state port.
#pragma once

#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/ppdev_port.h"

namespace vornix::testing {

class FakeParport : public PpdevSyscalls {
 public:
  struct Call {
    unsigned long request;
    int value;  // the byte or int passed in, -1 for none
  };

  // Set up by the test.
  int openErrno = 0;
  int claimErrno = 0;
  unsigned int modes = PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE;
  std::optional<std::vector<std::string>> devices = std::vector<std::string>{};
  std::string active;                     // the holder of the port now; a claim then waits in vain
  std::map<unsigned long, int> failWith;  // request -> errno
  std::uint8_t lines = 0xFF;              // what the far end drives on the data lines

  // The driver's and the hardware's state.
  std::string openedPath;
  int openFlags = 0;
  bool isOpen = false, exclusive = false, registered = false, claimed = false;
  bool reversed = false;
  std::uint8_t latch = 0x5A;    // data register
  std::uint8_t control = 0x0C;  // bits 0-3 as the driver keeps them
  std::uint8_t status = 0x7F;
  std::vector<Call> calls;

  static constexpr int kFd = 7;

  int Open(const char* path, int flags) override {
    openedPath = path;
    openFlags = flags;
    if (openErrno) return Fail(openErrno);
    isOpen = true;
    return kFd;
  }

  int Close(int fd) override {
    if (fd != kFd || !isOpen) return Fail(EBADF);
    isOpen = false;
    claimed = false;
    return 0;
  }

  std::optional<PortHolders> Holders(int) override {
    if (!devices) return std::nullopt;
    return PortHolders{*devices, active};
  }

  int Ioctl(int fd, unsigned long request, void* arg) override {
    calls.push_back({request, ValueOf(request, arg)});
    if (fd != kFd || !isOpen) return Fail(EBADF);
    if (auto it = failWith.find(request); it != failWith.end()) return Fail(it->second);
    switch (request) {
      case PPEXCL:
        if (registered) return exclusive ? 0 : Fail(EINVAL);
        exclusive = true;
        return 0;
      case PPCLAIM:
        if (claimed) return Fail(EINVAL);
        if (claimErrno) return Fail(claimErrno);
        if (exclusive && devices && !devices->empty()) return Fail(ENXIO);
        if (!active.empty()) return Fail(EINTR);
        registered = claimed = true;
        return 0;
      case PPGETMODES: *static_cast<unsigned int*>(arg) = modes; return 0;
      default: break;
    }
    if (!claimed) return Fail(EINVAL);
    switch (request) {
      case PPWCONTROL: {
        const auto v = *static_cast<unsigned char*>(arg);
        if (v & 0x20) reversed = true;
        control = v & 0x0F;
        return 0;
      }
      case PPRCONTROL: *static_cast<unsigned char*>(arg) = control & 0x0F; return 0;
      case PPDATADIR: reversed = *static_cast<int*>(arg) != 0; return 0;
      case PPWDATA: latch = *static_cast<unsigned char*>(arg); return 0;
      case PPRDATA:
        *static_cast<unsigned char*>(arg) = reversed && (modes & PARPORT_MODE_TRISTATE) ? lines : latch;
        return 0;
      case PPRSTATUS: *static_cast<unsigned char*>(arg) = status; return 0;
      case PPRELEASE: claimed = false; return 0;
      default: return Fail(EINVAL);
    }
  }

  std::vector<int> ValuesOf(unsigned long request) const {
    std::vector<int> out;
    for (const Call& c : calls)
      if (c.request == request) out.push_back(c.value);
    return out;
  }
  std::vector<unsigned long> Requests() const {
    std::vector<unsigned long> out;
    for (const Call& c : calls) out.push_back(c.request);
    return out;
  }

 private:
  static int Fail(int err) {
    errno = err;
    return -1;
  }
  static int ValueOf(unsigned long request, void* arg) {
    switch (request) {
      case PPWCONTROL:
      case PPWDATA: return *static_cast<unsigned char*>(arg);
      case PPDATADIR: return *static_cast<int*>(arg);
      default: return -1;
    }
  }
};

}  // namespace vornix::testing
