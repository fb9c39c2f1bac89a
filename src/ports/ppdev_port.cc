#include "ports/ppdev_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace vornix {
namespace {

constexpr std::uint8_t kDriverControlBits = 0x0F;  // what PPWCONTROL/PPRCONTROL carry
constexpr std::uint8_t kKeptControlBits = 0x30;    // interrupt enable and data direction
constexpr std::uint8_t kDirectionBit = 0x20;

class RealSyscalls final : public PpdevSyscalls {
 public:
  int Open(const char* path, int flags) override { return ::open(path, flags); }
  int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
  int Close(int fd) override { return ::close(fd); }
  std::optional<std::vector<std::string>> PortDevices(int index) override {
    const std::string dir = fmt::format("/proc/sys/dev/parport/parport{}", index);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    std::vector<std::string> names;
    if (DIR* d = ::opendir((dir + "/devices").c_str())) {
      while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && name != "active") names.push_back(name);
      }
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string Lpt(int index) { return fmt::format("LPT{}", index + 1); }
std::string Device(int index) { return fmt::format("/dev/parport{}", index); }

}  // namespace

PpdevSyscalls& RealPpdevSyscalls() {
  static RealSyscalls sys;
  return sys;
}

std::string PpdevOpenError(int index, int err, bool atClaim,
                           const std::optional<std::vector<std::string>>& devices) {
  const std::string lpt = Lpt(index), dev = Device(index);
  if (!atClaim) {
    switch (err) {
      case EACCES:
      case EPERM:
        return fmt::format(
            "No permission to open {} ({}): the user needs read and write access to it, usually "
            "by membership of the lp group (sudo usermod -aG lp $USER, then log in again).",
            dev, lpt);
      case ENOENT:
        return fmt::format(
            "{} does not exist, so {} cannot be used: the system knows no such port, or the "
            "parallel-port drivers are not loaded (sudo modprobe parport_pc ppdev).",
            dev, lpt);
      case ENXIO:
      case ENODEV:
        return fmt::format("{} has no driver behind it: load the ppdev module (sudo modprobe ppdev).",
                           dev);
      case EBUSY:
        return fmt::format("{} ({}) is in use by another program: end it and try again.", dev, lpt);
      default:
        return fmt::format("Cannot open {} ({}): {}.", dev, lpt, std::strerror(err));
    }
  }
  if (err == ENXIO || err == EBUSY) {
    // The driver refuses an exclusive claim with ENXIO both when the port does
    // not exist and when another driver is registered on it.
    if (err == ENXIO && !devices)
      return fmt::format(
          "There is no parallel port {}: {} has no port behind it (is the parport_pc module "
          "loaded? sudo modprobe parport_pc).",
          lpt, dev);
    if (devices && std::find(devices->begin(), devices->end(), "lp") != devices->end())
      return fmt::format(
          "{} is held by the printer driver: unload it (sudo modprobe -r lp) and try again.", lpt);
    if (devices && !devices->empty()) {
      std::string names;
      for (const std::string& n : *devices) names += (names.empty() ? "" : ", ") + n;
      return fmt::format("{} is in use by another driver or program ({}): end it and try again.",
                         lpt, names);
    }
    return fmt::format(
        "{} ({}) could not be claimed: the port is missing or held by another driver, such as the "
        "printer driver (sudo modprobe -r lp).",
        lpt, dev);
  }
  if (err == EINTR) return fmt::format("Claiming {} was interrupted: try again.", lpt);
  return fmt::format("Cannot claim {} ({}): {}.", lpt, dev, std::strerror(err));
}

Result<std::unique_ptr<PpdevPort>, std::string> PpdevPort::Open(int index, PpdevSyscalls& sys) {
  const std::string dev = Device(index);
  const int fd = sys.Open(dev.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Fail(PpdevOpenError(index, errno, false, std::nullopt));
  // Exclusive access has to be asked for before the claim registers us.
  if (sys.Ioctl(fd, PPEXCL, nullptr) < 0) {
    const int err = errno;
    sys.Close(fd);
    return Fail(fmt::format("Cannot get exclusive access to {} ({}): {}.", dev, Lpt(index),
                            std::strerror(err)));
  }
  if (sys.Ioctl(fd, PPCLAIM, nullptr) < 0) {
    const int err = errno;
    const auto devices = err == ENXIO || err == EBUSY ? sys.PortDevices(index) : std::nullopt;
    sys.Close(fd);
    return Fail(PpdevOpenError(index, err, true, devices));
  }

  std::unique_ptr<PpdevPort> port(new PpdevPort(sys, fd, index));
  auto fail = [&](const char* what) {
    std::string why = fmt::format("{} ({}) was claimed but {} failed: {}.", Lpt(index), dev, what,
                                  std::strerror(errno));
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
  port->originalData_ = port->lastData_ = data;
  port->originalControl_ = port->lowControl_ = control & kDriverControlBits;
  return port;
}

PpdevPort::~PpdevPort() { (void)Close(); }

bool PpdevPort::Call(unsigned long request, void* arg, const char* what) {
  if (!failure_.empty() || fd_ < 0) return false;
  if (sys_.Ioctl(fd_, request, arg) < 0) {
    failure_ = fmt::format("The parallel port {} stopped answering: {} failed: {}.", Lpt(index_),
                           what, std::strerror(errno));
    return false;
  }
  return true;
}

void PpdevPort::WriteData(std::uint8_t value) {
  lastData_ = value;
  unsigned char v = value;
  Call(PPWDATA, &v, "writing the data register");
}

std::uint8_t PpdevPort::ReadData() {
  // Without tri-state the data register is an output latch only.
  if (!tristate_) return failure_.empty() ? lastData_ : 0xFF;
  unsigned char v = 0xFF;
  if (!Call(PPRDATA, &v, "reading the data register")) return 0xFF;
  return v;
}

std::uint8_t PpdevPort::ReadStatus() {
  unsigned char v = 0xFF;
  if (!Call(PPRSTATUS, &v, "reading the status register")) return 0xFF;
  return v;
}

void PpdevPort::WriteControl(std::uint8_t value) {
  const bool wantReversed = (value & kDirectionBit) != 0;
  if (tristate_ && wantReversed != reversed_) {
    int dir = wantReversed ? 1 : 0;
    if (Call(PPDATADIR, &dir, "switching the data direction")) reversed_ = wantReversed;
  }
  kept_ = value & kKeptControlBits;
  // Bit 5 never goes to the driver: there it would reverse the lines behind
  // our back, and a clear bit 5 would not switch them back.
  unsigned char low = value & kDriverControlBits;
  if (low != lowControl_ && Call(PPWCONTROL, &low, "writing the control register"))
    lowControl_ = low;
}

std::uint8_t PpdevPort::ReadControl() {
  unsigned char v = 0;
  if (!Call(PPRCONTROL, &v, "reading the control register")) return 0xFF;
  return static_cast<std::uint8_t>((v & kDriverControlBits) | kept_);
}

Result<void, std::string> PpdevPort::Close() {
  if (fd_ < 0) return Ok();
  std::string problem;
  auto step = [&](unsigned long request, void* arg, const char* what) {
    if (sys_.Ioctl(fd_, request, arg) < 0 && problem.empty())
      problem = fmt::format("Restoring {} failed: {} failed: {}.", Lpt(index_), what,
                            std::strerror(errno));
  };
  if (reversed_) {
    int forward = 0;
    step(PPDATADIR, &forward, "switching the data direction");
    reversed_ = false;
  }
  unsigned char data = originalData_, control = originalControl_;
  step(PPWDATA, &data, "writing the data register");
  step(PPWCONTROL, &control, "writing the control register");
  step(PPRELEASE, nullptr, "releasing the port");
  if (sys_.Close(fd_) < 0 && problem.empty())
    problem = fmt::format("Closing {} failed: {}.", Device(index_), std::strerror(errno));
  fd_ = -1;
  if (!problem.empty()) return Fail(std::move(problem));
  return Ok();
}

}  // namespace vornix
