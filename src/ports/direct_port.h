// The parallel port through direct port I/O (ioperm, inb, outb): x86 only,
// only for root or a process with CAP_SYS_RAWIO, and only on a kernel built
// with port I/O permission and not locked down. Every register access is one
// instruction, so it is the fastest backend, and the only one that works
// without the parport drivers: its port table is the BIOS data area's, or
// the base addresses given outright.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "link/port_io.h"

namespace vornix {

// The privileged operations, so that tests never touch real ports.
class DirectIoSyscalls {
 public:
  virtual ~DirectIoSyscalls() = default;
  // As ::ioperm: -1 with errno set on failure.
  virtual int Ioperm(unsigned long from, unsigned long count, int turnOn) = 0;
  virtual std::uint8_t Inb(std::uint16_t port) = 0;
  virtual void Outb(std::uint8_t value, std::uint16_t port) = 0;
  // Whether the process may do port I/O as far as its own rights go (root,
  // or CAP_SYS_RAWIO), and the kernel's lockdown mode ("none",
  // "integrity", "confidentiality"; "" when it cannot be told): together
  // they tell an EPERM from ioperm what it means.
  virtual bool Privileged() = 0;
  virtual std::string Lockdown() = 0;
};

// ioperm/inb/outb on x86; elsewhere Ioperm fails with ENOSYS.
DirectIoSyscalls& RealDirectIoSyscalls();

// Whether this build can reach ports directly at all.
bool DirectIoAvailable();

class DirectPort final : public PortIo {
 public:
  // Gains access to base..base+2 and remembers the data and control bytes.
  // A failure is a sentence the user can act on.
  static Result<std::unique_ptr<DirectPort>, std::string> Open(std::uint16_t base, DirectIoSyscalls& sys);
  static Result<std::unique_ptr<DirectPort>, std::string> Open(std::uint16_t base) {
    return Open(base, RealDirectIoSyscalls());
  }

  DirectPort(const DirectPort&) = delete;
  DirectPort& operator=(const DirectPort&) = delete;
  ~DirectPort() override;

  void WriteData(std::uint8_t value) override;
  std::uint8_t ReadData() override;
  std::uint8_t ReadStatus() override;
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadControl() override;

  // Gives up access, leaving the lines as the last writes left them (the
  // exit steps' final pulse must stay as it is); a failure says what went
  // wrong. The destructor closes a port that is still open.
  Result<void, std::string> Close();

 private:
  DirectPort(DirectIoSyscalls& sys, std::uint16_t base) : sys_(sys), base_(base) {}

  DirectIoSyscalls& sys_;
  std::uint16_t base_;
  bool open_ = false;
};

// Direct I/O for a program that gives up its privilege once the ports are
// granted: Grant asks for access to each port while the privilege lasts; an
// Open of a granted port then needs no privilege, and a Close keeps the
// access, since it could not be had again. A port whose grant failed fails its Open the same way.
// Any other range goes to the calls underneath.
class GrantedDirectIo final : public DirectIoSyscalls {
 public:
  explicit GrantedDirectIo(DirectIoSyscalls& io) : io_(io) {}

  // Asks for base..base+2 of each non-zero base.
  void Grant(const std::uint16_t* bases, std::size_t count);

  int Ioperm(unsigned long from, unsigned long count, int turnOn) override;
  std::uint8_t Inb(std::uint16_t port) override { return io_.Inb(port); }
  void Outb(std::uint8_t value, std::uint16_t port) override { io_.Outb(value, port); }
  // For a granted range, the privilege as it was when it was granted.
  bool Privileged() override { return lastFromGrant_ ? grantedPrivileged_ : io_.Privileged(); }
  std::string Lockdown() override { return io_.Lockdown(); }

 private:
  struct Granted {
    unsigned long from;
    int err;  // 0: granted
  };
  DirectIoSyscalls& io_;
  std::vector<Granted> grants_;
  bool grantedPrivileged_ = false;
  bool lastFromGrant_ = false;  // whether the last Ioperm was answered from a grant
};

// The sentence for a failed ioperm (exposed for tests). `privileged` and
// `lockdown` are what DirectIoSyscalls reported.
std::string DirectOpenError(std::uint16_t base, int err, bool privileged = false, const std::string& lockdown = "");

}  // namespace vornix
