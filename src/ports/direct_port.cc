#include "ports/direct_port.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define VORNIX_HAVE_PORT_IO 1
#else
#define VORNIX_HAVE_PORT_IO 0
#endif

namespace vornix {
namespace {

constexpr unsigned long kRegisterCount = 3;  // data, status, control

bool HasRawIoCapability() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_SYS_RAWIO)].effective & CAP_TO_MASK(CAP_SYS_RAWIO)) != 0;
}

// The bracketed word of /sys/kernel/security/lockdown ("none [integrity]
// confidentiality"); "" when the file cannot be read.
std::string ReadLockdown() {
  std::ifstream in("/sys/kernel/security/lockdown");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto open = text.find('['), close = text.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return text.substr(open + 1, close - open - 1);
}

class RealSyscalls final : public DirectIoSyscalls {
 public:
  bool Privileged() override { return ::geteuid() == 0 || HasRawIoCapability(); }
  std::string Lockdown() override { return ReadLockdown(); }
#if VORNIX_HAVE_PORT_IO
  int Ioperm(unsigned long from, unsigned long count, int turnOn) override { return ::ioperm(from, count, turnOn); }
  std::uint8_t Inb(std::uint16_t port) override { return ::inb(port); }
  void Outb(std::uint8_t value, std::uint16_t port) override { ::outb(value, port); }
#else
  int Ioperm(unsigned long, unsigned long, int) override {
    errno = ENOSYS;
    return -1;
  }
  std::uint8_t Inb(std::uint16_t) override { return 0xFF; }
  void Outb(std::uint8_t, std::uint16_t) override {}
#endif
};

}  // namespace

DirectIoSyscalls& RealDirectIoSyscalls() {
  static RealSyscalls sys;
  return sys;
}

bool DirectIoAvailable() { return VORNIX_HAVE_PORT_IO != 0; }

std::string DirectOpenError(std::uint16_t base, int err, bool privileged, const std::string& lockdown) {
  const bool lockedDown = !lockdown.empty() && lockdown != "none";
  switch (err) {
    case EPERM:
    case EACCES:
      if (lockedDown)
        return fmt::format(
            "Direct access to the port at {:X} (HEX) is refused: the kernel is locked down "
            "({}, /sys/kernel/security/lockdown), which forbids port I/O even for root. Use "
            "--port=ppdev (the parport_pc and ppdev modules) instead.",
            base, lockdown);
      if (privileged)
        return fmt::format(
            "Direct access to the port at {:X} (HEX) is refused even with root's rights: the "
            "kernel forbids port I/O here (kernel lockdown or a security policy). Use "
            "--port=ppdev (the parport_pc and ppdev modules) instead.",
            base);
      return fmt::format(
          "Direct access to the port at {:X} (HEX) needs root (or the CAP_SYS_RAWIO capability): "
          "run the program as root, or use --port=ppdev.",
          base);
    case ENOSYS:
      if (!DirectIoAvailable()) return "Direct port access is only available on x86: use --port=ppdev.";
      return fmt::format(
          "Direct access to the port at {:X} (HEX) is impossible: this kernel was built without "
          "port I/O permission (ioperm answers ENOSYS). Use --port=ppdev with the parport_pc and "
          "ppdev modules instead.",
          base);
    case EINVAL: return fmt::format("The port address {:X} (HEX) cannot be reached by direct I/O.", base);
    default: return fmt::format("Direct access to the port at {:X} (HEX) failed: {}.", base, std::strerror(err));
  }
}

Result<std::unique_ptr<DirectPort>, std::string> DirectPort::Open(std::uint16_t base, DirectIoSyscalls& sys) {
  if (base == 0 || base > 0xFFFF - (kRegisterCount - 1)) return Fail(DirectOpenError(base, EINVAL));
  if (sys.Ioperm(base, kRegisterCount, 1) < 0) {
    const int err = errno;
    return Fail(DirectOpenError(base, err, sys.Privileged(), sys.Lockdown()));
  }
  std::unique_ptr<DirectPort> port(new DirectPort(sys, base));
  port->open_ = true;
  return port;
}

void GrantedDirectIo::Grant(const std::uint16_t* bases, std::size_t count) {
  grantedPrivileged_ = io_.Privileged();
  for (std::size_t i = 0; i < count; ++i) {
    if (bases[i] == 0 || bases[i] > 0xFFFF - (kRegisterCount - 1)) continue;
    errno = 0;
    const int err = io_.Ioperm(bases[i], kRegisterCount, 1) == 0 ? 0 : (errno != 0 ? errno : EPERM);
    grants_.push_back({bases[i], err});
  }
}

int GrantedDirectIo::Ioperm(unsigned long from, unsigned long count, int turnOn) {
  for (const Granted& g : grants_) {
    if (from < g.from || from + count > g.from + kRegisterCount) continue;
    lastFromGrant_ = true;
    if (g.err != 0) {
      errno = g.err;
      return -1;
    }
    return 0;
  }
  lastFromGrant_ = false;
  return io_.Ioperm(from, count, turnOn);
}

DirectPort::~DirectPort() { (void)Close(); }

void DirectPort::WriteData(std::uint8_t value) { sys_.Outb(value, base_); }
std::uint8_t DirectPort::ReadData() { return sys_.Inb(base_); }
std::uint8_t DirectPort::ReadStatus() { return sys_.Inb(static_cast<std::uint16_t>(base_ + 1)); }
void DirectPort::WriteControl(std::uint8_t value) { sys_.Outb(value, static_cast<std::uint16_t>(base_ + 2)); }
std::uint8_t DirectPort::ReadControl() { return sys_.Inb(static_cast<std::uint16_t>(base_ + 2)); }

Result<void, std::string> DirectPort::Close() {
  if (!open_) return Ok();
  open_ = false;
  if (sys_.Ioperm(base_, kRegisterCount, 0) < 0)
    return Fail(fmt::format("Giving up access to the port at {:X} (HEX) failed: {}.", base_, std::strerror(errno)));
  return Ok();
}

}  // namespace vornix
