// The parallel port through the Linux parport driver (/dev/parportN, ppdev).
//
// The port is claimed shared (no PPEXCL): while we hold the claim no other
// driver can use it, and the printer driver, which registers on every port,
// may stay loaded. A claim waits while another holder has the port, so the
// holder is looked up first, and the claim itself is bounded.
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

// Who is registered on a port and who holds it now, as the kernel lists them
// in /proc/sys/dev/parport/parport<index>/devices.
struct PortHolders {
  std::vector<std::string> devices;  // registered drivers, sorted ("lp", "ppdev0", ...)
  std::string active;                // the one holding the port now; "" when none
};

// The system calls the backend makes, so that tests can stand in for the
// driver.
class PpdevSyscalls {
 public:
  virtual ~PpdevSyscalls() = default;
  // As ::open, ::ioctl and ::close: -1 with errno set on failure. A PPCLAIM
  // that would wait longer than a few seconds for another holder fails with
  // EINTR.
  virtual int Open(const char* path, int flags) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int Close(int fd) = 0;
  // The drivers on parport<index>, or nullopt when the system knows no such
  // port.
  virtual std::optional<PortHolders> Holders(int index) = 0;
};

// The real system calls.
PpdevSyscalls& RealPpdevSyscalls();

class PpdevPort final : public PortIo {
 public:
  // Opens and claims /dev/parport<index> for LPT<lptNumber>. A failure is a
  // sentence the user can act on.
  static Result<std::unique_ptr<PpdevPort>, std::string> Open(int index, int lptNumber, PpdevSyscalls& sys);
  static Result<std::unique_ptr<PpdevPort>, std::string> Open(int index, int lptNumber) {
    return Open(index, lptNumber, RealPpdevSyscalls());
  }

  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;
  ~PpdevPort() override;

  // A driver call that fails after the claim (the adapter unplugged, say)
  // throws CommunicationFailure naming the call, and so does every access
  // after it: the exchange in progress ends with a communication failure.
  void WriteData(std::uint8_t value) override;
  std::uint8_t ReadData() override;
  std::uint8_t ReadStatus() override;
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadControl() override;

  // Whether the hardware can turn its data lines round.
  bool tristate() const { return tristate_; }

  // Releases the port and closes it, leaving the lines as the last writes
  // left them (the exit steps' final pulse must stay as it is). A failure
  // says what went wrong. The destructor closes a port that is still open.
  Result<void, std::string> Close();

 private:
  PpdevPort(PpdevSyscalls& sys, int fd, int index, int lpt) : sys_(sys), fd_(fd), index_(index), lpt_(lpt) {}
  void Call(unsigned long request, void* arg, const char* what);

  PpdevSyscalls& sys_;
  int fd_;
  int index_;
  int lpt_;
  bool tristate_ = false;
  bool reversed_ = false;        // what the driver was last told by PPDATADIR
  std::uint8_t kept_ = 0;        // control bits 4 and 5, which the driver does not keep
  std::uint8_t lowControl_ = 0;  // bits 0-3 as last written to the driver
  std::uint8_t lastData_ = 0;    // the data latch, for ports without tri-state
  std::string failure_;          // the first call that failed after the claim
};

// The sentence for a failed open of /dev/parport<index> as LPT<lpt> (exposed
// for tests). `atClaim` tells whether open() or PPCLAIM failed; `holders` is
// what PpdevSyscalls::Holders reported.
std::string PpdevOpenError(int index, int lpt, int err, bool atClaim, const std::optional<PortHolders>& holders);

// The sentence for a port that another driver or program holds now.
std::string PortHeldMessage(int index, int lpt, const std::string& holder);

}  // namespace vornix
