#include "ports/ppdev_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include <fmt/format.h>

#include "link/communication_failure.h"

namespace vornix {
namespace {

constexpr std::uint8_t kDriverControlBits = 0x0F;  // what PPWCONTROL/PPRCONTROL carry
constexpr std::uint8_t kKeptControlBits = 0x30;    // interrupt enable and data direction
constexpr std::uint8_t kDirectionBit = 0x20;

// How long a claim may wait for another holder to let go: a print job's
// pauses between claims are far shorter, a program that keeps the port far
// longer.
constexpr long kClaimWaitSeconds = 3;

void NoOp(int) {}

// PPCLAIM sleeps until the port is free. A one-shot timer aimed at this
// thread alone interrupts that sleep (the handler has no SA_RESTART), so the
// claim fails with EINTR instead of hanging.
int BoundedClaim(int fd) {
  static const int kSignal = SIGRTMIN;
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction sa {};
    sa.sa_handler = NoOp;
    sigemptyset(&sa.sa_mask);
    ::sigaction(kSignal, &sa, nullptr);
  });
  struct sigevent ev {};
  ev.sigev_notify = SIGEV_THREAD_ID;
  ev.sigev_signo = kSignal;
  ev._sigev_un._tid = ::gettid();
  timer_t timer{};
  const bool timed = ::timer_create(CLOCK_MONOTONIC, &ev, &timer) == 0;
  if (timed) {
    struct itimerspec when {};
    when.it_value.tv_sec = kClaimWaitSeconds;
    ::timer_settime(timer, 0, &when, nullptr);
  }
  const int r = ::ioctl(fd, PPCLAIM);
  const int err = errno;
  if (timed) ::timer_delete(timer);
  errno = err;
  return r;
}

std::string FirstWord(const std::string& text) {
  const auto b = text.find_first_not_of(" \t\n");
  if (b == std::string::npos) return "";
  return text.substr(b, text.find_first_of(" \t\n", b) - b);
}

class RealSyscalls final : public PpdevSyscalls {
 public:
  int Open(const char* path, int flags) override { return ::open(path, flags); }
  int Ioctl(int fd, unsigned long request, void* arg) override {
    if (request == PPCLAIM) return BoundedClaim(fd);
    return ::ioctl(fd, request, arg);
  }
  int Close(int fd) override { return ::close(fd); }
  std::optional<PortHolders> Holders(int index) override {
    const std::string dir = fmt::format("/proc/sys/dev/parport/parport{}", index);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    PortHolders h;
    if (DIR* d = ::opendir((dir + "/devices").c_str())) {
      while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && name != "active") h.devices.push_back(name);
      }
      ::closedir(d);
    }
    std::sort(h.devices.begin(), h.devices.end());
    std::ifstream in(dir + "/devices/active");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h.active = FirstWord(text);
    if (h.active == "none") h.active.clear();
    return h;
  }
};

std::string Lpt(int lpt) { return fmt::format("LPT{}", lpt); }
std::string Device(int index) { return fmt::format("/dev/parport{}", index); }

}  // namespace

PpdevSyscalls& RealPpdevSyscalls() {
  static RealSyscalls sys;
  return sys;
}

std::string PortHeldMessage(int index, int lpt, const std::string& holder) {
  if (holder == "lp")
    return fmt::format(
        "{} ({}) is in use by the printer driver, which is printing on it: wait until the print "
        "job ends (or cancel it) and try again.",
        Lpt(lpt), Device(index));
  if (holder.starts_with("ppdev"))
    return fmt::format("{} ({}) is in use by another program ({} shows which): end it and try again.", Lpt(lpt),
                       Device(index), fmt::format("fuser -v {}", Device(index)));
  return fmt::format("{} ({}) is in use by the {} driver: unload it (sudo modprobe -r {}) and try again.", Lpt(lpt),
                     Device(index), holder, holder);
}

std::string PpdevOpenError(int index, int lpt, int err, bool atClaim, const std::optional<PortHolders>& holders) {
  const std::string name = Lpt(lpt), dev = Device(index);
  if (!atClaim) {
    switch (err) {
      case EACCES:
      case EPERM:
        return fmt::format(
            "No permission to open {} ({}): the user needs read and write access to it, usually "
            "by membership of the lp group (sudo usermod -aG lp $USER, then log in again).",
            dev, name);
      case ENOENT:
        return fmt::format("{} does not exist, so {} cannot be used: load the ppdev module (sudo modprobe ppdev).", dev,
                           name);
      case ENXIO:
      case ENODEV: return fmt::format("{} has no driver behind it: load the ppdev module (sudo modprobe ppdev).", dev);
      case EBUSY: return fmt::format("{} ({}) is in use by another program: end it and try again.", dev, name);
      default: return fmt::format("Cannot open {} ({}): {}.", dev, name, std::strerror(err));
    }
  }
  if (err == ENXIO || err == ENODEV) {
    if (!holders)
      return fmt::format(
          "There is no parallel port {}: {} has no port behind it (is the parport_pc module "
          "loaded? sudo modprobe parport_pc).",
          name, dev);
    return fmt::format("{} ({}) could not be claimed: the kernel refused it ({}).", name, dev, std::strerror(err));
  }
  if (err == EINTR || err == EBUSY || err == EAGAIN) {
    // The claim waited in vain: someone holds the port.
    if (holders && !holders->active.empty()) return PortHeldMessage(index, lpt, holders->active);
    return fmt::format("{} ({}) stayed in use by another driver or program: end it and try again.", name, dev);
  }
  return fmt::format("Cannot claim {} ({}): {}.", name, dev, std::strerror(err));
}

Result<std::unique_ptr<PpdevPort>, std::string> PpdevPort::Open(int index, int lptNumber, PpdevSyscalls& sys) {
  const std::string dev = Device(index);
  const int fd = sys.Open(dev.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Fail(PpdevOpenError(index, lptNumber, errno, false, std::nullopt));
  // A claim would wait for a holder to let go: name the holder instead.
  if (const auto holders = sys.Holders(index); holders && !holders->active.empty()) {
    sys.Close(fd);
    return Fail(PortHeldMessage(index, lptNumber, holders->active));
  }
  if (sys.Ioctl(fd, PPCLAIM, nullptr) < 0) {
    const int err = errno;
    const auto holders = sys.Holders(index);
    sys.Close(fd);
    return Fail(PpdevOpenError(index, lptNumber, err, true, holders));
  }

  std::unique_ptr<PpdevPort> port(new PpdevPort(sys, fd, index, lptNumber));
  auto fail = [&](const char* what) {
    std::string why =
        fmt::format("{} ({}) was claimed but {} failed: {}.", Lpt(lptNumber), dev, what, std::strerror(errno));
    sys.Ioctl(fd, PPRELEASE, nullptr);
    sys.Close(fd);
    port->fd_ = -1;
    return Fail(std::move(why));
  };
  unsigned int modes = 0;
  if (sys.Ioctl(fd, PPGETMODES, &modes) < 0) return fail("reading its modes");
  port->tristate_ = (modes & PARPORT_MODE_TRISTATE) != 0;
  // The previous user may have left the lines turned round; start driving
  // them, so that a clear bit 5 means what it says.
  if (port->tristate_) {
    int forward = 0;
    if (sys.Ioctl(fd, PPDATADIR, &forward) < 0) return fail("setting the data direction");
  }
  unsigned char data = 0, control = 0;
  if (sys.Ioctl(fd, PPRDATA, &data) < 0) return fail("reading the data register");
  if (sys.Ioctl(fd, PPRCONTROL, &control) < 0) return fail("reading the control register");
  port->lastData_ = data;
  port->lowControl_ = control & kDriverControlBits;
  return port;
}

PpdevPort::~PpdevPort() { (void)Close(); }

void PpdevPort::Call(unsigned long request, void* arg, const char* what) {
  if (failure_.empty() && fd_ >= 0 && sys_.Ioctl(fd_, request, arg) == 0) return;
  if (failure_.empty())
    failure_ = fd_ < 0 ? fmt::format("The parallel port {} is closed.", Lpt(lpt_))
                       : fmt::format("The parallel port {} stopped answering: {} failed: {}.", Lpt(lpt_), what,
                                     std::strerror(errno));
  throw CommunicationFailure(failure_);
}

void PpdevPort::WriteData(std::uint8_t value) {
  unsigned char v = value;
  Call(PPWDATA, &v, "writing the data register");
  lastData_ = value;
}

std::uint8_t PpdevPort::ReadData() {
  // Without tri-state the data register is an output latch only.
  if (!tristate_) {
    if (!failure_.empty()) throw CommunicationFailure(failure_);
    return lastData_;
  }
  unsigned char v = 0xFF;
  Call(PPRDATA, &v, "reading the data register");
  return v;
}

std::uint8_t PpdevPort::ReadStatus() {
  unsigned char v = 0xFF;
  Call(PPRSTATUS, &v, "reading the status register");
  return v;
}

void PpdevPort::WriteControl(std::uint8_t value) {
  const bool wantReversed = (value & kDirectionBit) != 0;
  if (tristate_ && wantReversed != reversed_) {
    int dir = wantReversed ? 1 : 0;
    Call(PPDATADIR, &dir, "switching the data direction");
    reversed_ = wantReversed;
  }
  kept_ = value & kKeptControlBits;
  // Bit 5 never goes to the driver: there it would reverse the lines behind
  // our back, and a clear bit 5 would not switch them back.
  unsigned char low = value & kDriverControlBits;
  if (low != lowControl_) {
    Call(PPWCONTROL, &low, "writing the control register");
    lowControl_ = low;
  }
}

std::uint8_t PpdevPort::ReadControl() {
  unsigned char v = 0;
  Call(PPRCONTROL, &v, "reading the control register");
  // Bits 4 and 5 are ours. On the hardware bit 4 (interrupt enable) is set
  // by the kernel while ppdev holds a port that has an IRQ, and no ioctl can
  // clear it; it is harmless, since the kernel only counts the interrupts,
  // so the link sees the bit 4 it wrote.
  return static_cast<std::uint8_t>((v & kDriverControlBits) | kept_);
}

Result<void, std::string> PpdevPort::Close() {
  if (fd_ < 0) return Ok();
  std::string problem;
  if (sys_.Ioctl(fd_, PPRELEASE, nullptr) < 0)
    problem = fmt::format("Releasing {} failed: {}.", Lpt(lpt_), std::strerror(errno));
  if (sys_.Close(fd_) < 0 && problem.empty())
    problem = fmt::format("Closing {} failed: {}.", Device(index_), std::strerror(errno));
  fd_ = -1;
  if (!problem.empty()) return Fail(std::move(problem));
  return Ok();
}

}  // namespace vornix
