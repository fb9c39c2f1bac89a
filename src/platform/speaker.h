// The PC speaker through the Linux console. It sounds only when the program
// runs on a virtual console (a terminal emulator or a remote session has no
// speaker of ours); elsewhere Tone is silent and says so.
#pragma once

#include <cstdint>

namespace vornix {

class SpeakerSyscalls {
 public:
  virtual ~SpeakerSyscalls() = default;
  // As ::ioctl: -1 with errno set on failure.
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
};

SpeakerSyscalls& RealSpeakerSyscalls();

// The 8253 timer's input clock; the speaker's divisor is this over the tone.
inline constexpr std::uint32_t kSpeakerClockHz = 1193180;
// Timer ticks a second, the unit of tone durations.
inline constexpr double kTicksPerSecond = 18.2;

// The KDMKTONE argument for a tone: the duration in ms in the high 16 bits,
// the divisor in the low 16. 0 when there is nothing to sound (no duration,
// or a frequency that gives no divisor).
std::uint32_t ToneArgument(double frequencyHz, double ticks);

class Speaker {
 public:
  // `fd` is the terminal the program runs on.
  Speaker(int fd, SpeakerSyscalls& sys);
  explicit Speaker(int fd) : Speaker(fd, RealSpeakerSyscalls()) {}

  // Whether `fd` is a virtual console (it answers KDGKBTYPE).
  bool onConsole() const { return onConsole_; }

  // Starts the tone and returns at once (the console stops it); a new tone
  // replaces one still sounding. Returns whether it sounds.
  bool Tone(double frequencyHz, double ticks);

 private:
  SpeakerSyscalls& sys_;
  int fd_;
  bool onConsole_ = false;
};

}  // namespace vornix
