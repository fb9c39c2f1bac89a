#include "platform/speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>

namespace vornix {
namespace {

class RealSyscalls final : public SpeakerSyscalls {
 public:
  int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
};

}  // namespace

SpeakerSyscalls& RealSpeakerSyscalls() {
  static RealSyscalls sys;
  return sys;
}

std::uint32_t ToneArgument(double frequencyHz, double ticks) {
  if (!(frequencyHz > 0) || !(ticks > 0)) return 0;
  // Both are positive: rounded half up by hand, which keeps the maths
  // library out of the program (it is mapped, and resident, for this alone).
  const auto nearest = [](double v) {
    return v < 65535.0 ? static_cast<double>(static_cast<std::uint32_t>(v + 0.5)) : v;
  };
  const double ms = std::min(nearest(ticks * 1000.0 / kTicksPerSecond), 65535.0);
  const double divisor = std::min(nearest(kSpeakerClockHz / frequencyHz), 65535.0);
  if (ms < 1 || divisor < 1) return 0;
  return (static_cast<std::uint32_t>(ms) << 16) | static_cast<std::uint32_t>(divisor);
}

Speaker::Speaker(int fd, SpeakerSyscalls& sys) : sys_(sys), fd_(fd) {
  // Only the console driver answers KDGKBTYPE; a pseudo-terminal does not.
  char type = 0;
  onConsole_ = fd >= 0 && sys_.Ioctl(fd, KDGKBTYPE, &type) == 0;
}

bool Speaker::Tone(double frequencyHz, double ticks) {
  if (!onConsole_) return false;
  const std::uint32_t arg = ToneArgument(frequencyHz, ticks);
  if (arg == 0) return false;
  // KDMKTONE takes its argument by value.
  return sys_.Ioctl(fd_, KDMKTONE, reinterpret_cast<void*>(static_cast<unsigned long>(arg))) == 0;
}

}  // namespace vornix
