// The parallel port through the Linux parport driver (/dev/parportN, ppdev).
//
// The driver's control register is narrower than the hardware's: PPWCONTROL
// passes bits 0-3 only (bit 4 is dropped, and a set bit 5 reverses the data
// lines while a clear one does not switch them back), and PPRCONTROL returns
// bits 0-3 only. So this backend keeps bits 4 and 5 itself and turns changes
// of bit 5 into PPDATADIR. A port whose hardware cannot tri-state its data
// lines behaves as a standard port: the direction is never switched and the
// data register reads back what was last written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "link/port_io.h"

namespace vornix {

// The system calls the backend makes, so that tests can stand in for the
// driver.
class PpdevSyscalls {
 public:
  virtual ~PpdevSyscalls() = default;
  // As ::open, ::ioctl and ::close: -1 with errno set on failure.
  virtual int Open(const char* path, int flags) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int Close(int fd) = 0;
  // The names of the drivers registered on parport<index> (from
  // /proc/sys/dev/parport/parport<index>/devices), or nullopt when the system
  // knows no such port. Used only to explain a failed claim.
  virtual std::optional<std::vector<std::string>> PortDevices(int index) = 0;
};

// The real system calls.
PpdevSyscalls& RealPpdevSyscalls();

class PpdevPort final : public PortIo {
 public:
  // Opens and claims /dev/parport<index> exclusively (index 0 is LPT1). A
  // failure is a sentence the user can act on.
  static Result<std::unique_ptr<PpdevPort>, std::string> Open(int index, PpdevSyscalls& sys);
  static Result<std::unique_ptr<PpdevPort>, std::string> Open(int index) {
    return Open(index, RealPpdevSyscalls());
  }

  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;
  ~PpdevPort() override;

  void WriteData(std::uint8_t value) override;
  std::uint8_t ReadData() override;
  std::uint8_t ReadStatus() override;
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadControl() override;

  // Whether the hardware can turn its data lines round.
  bool tristate() const { return tristate_; }

  // The first driver call that failed after the port was claimed, in words
  // (empty while all is well). After a failure the port does nothing more:
  // writes are dropped and reads return 0xFF, so the link's bounded waits end
  // the exchange with a communication failure.
  const std::string& failure() const { return failure_; }

  // Restores the data and control bytes found at open, releases the port and
  // closes it; a failure says what went wrong (every step is still tried).
  // The destructor closes a port that is still open.
  Result<void, std::string> Close();

 private:
  PpdevPort(PpdevSyscalls& sys, int fd, int index) : sys_(sys), fd_(fd), index_(index) {}
  bool Call(unsigned long request, void* arg, const char* what);

  PpdevSyscalls& sys_;
  int fd_;
  int index_;
  bool tristate_ = false;
  bool reversed_ = false;           // what the driver was last told by PPDATADIR
  std::uint8_t kept_ = 0;           // control bits 4 and 5, which the driver does not keep
  std::uint8_t lowControl_ = 0;     // bits 0-3 as last written to the driver
  std::uint8_t lastData_ = 0;       // the data latch, for ports without tri-state
  std::uint8_t originalData_ = 0;
  std::uint8_t originalControl_ = 0;
  std::string failure_;
};

// The sentence for a failed open of /dev/parport<index> (exposed for tests).
// `atClaim` tells whether open() or PPCLAIM failed; `devices` is what
// PpdevSyscalls::PortDevices reported.
std::string PpdevOpenError(int index, int err, bool atClaim,
                           const std::optional<std::vector<std::string>>& devices);

}  // namespace vornix
