/*
 * Checks the tone arithmetic by itself and then Speaker on top of a console that exists only in
 * memory. FakeConsole answers the two ioctl requests involved, the keyboard type and the tone,
 * keeps the arguments of the tones it accepts, and can be set to refuse either request. The last
 * test goes without it and uses real descriptors that are no console.
 */
#include "platform/speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vornix {
namespace {

class FakeConsole : public SpeakerSyscalls {
 public:
  bool isConsole = true;
  bool toneFails = false;
  std::vector<unsigned long> tones;
  int Ioctl(int, unsigned long request, void* arg) override {
    if (request == KDGKBTYPE) {
      if (!isConsole) return Fail(ENOTTY);
      *static_cast<char*>(arg) = KB_101;
      return 0;
    }
    if (request == KDMKTONE) {
      if (toneFails) return Fail(EPERM);
      // KDMKTONE carries its value in the argument itself and not behind a pointer, so the pointer
      // is turned back into a number.
      tones.push_back(reinterpret_cast<unsigned long>(arg));
      return 0;
    }
    return Fail(EINVAL);
  }

 private:
  static int Fail(int err) {
    errno = err;
    return -1;
  }
};

TEST(ToneArgument, DurationInMsAboveTheTimerDivisor) {
  struct Case {
    double hz, ticks;
    std::uint32_t want;
  };
  // The low half is the timer's clock of about 1,193,180 Hz divided by the pitch: for 100 Hz
  // 11931.8, rounded to 11932. The high half is the time at 18.2 ticks a second: 3 ticks are 164.8
  // ms, rounded to 165. Both halves are capped at 65535, and 3 MHz gives a divisor of 0.4, which
  // rounds to none.
  for (const Case& c : {
           Case{100, 3, (165u << 16) | 11932u},  // the rejected-key tone
           Case{1000, 18.2, (1000u << 16) | 1193u}, Case{440, 1, (55u << 16) | 2712u},
           Case{10, 1, (55u << 16) | 65535u},                                    // below the timer's range: lowest tone
           Case{800, 100000, (65535u << 16) | 1491u},                            // longest duration the call takes
           Case{0, 3, 0}, Case{-5, 3, 0}, Case{100, 0, 0}, Case{3000000, 3, 0},  // no divisor: nothing to sound
       }) {
    EXPECT_EQ(ToneArgument(c.hz, c.ticks), c.want) << c.hz << " Hz, " << c.ticks << " ticks";
  }
}

TEST(Speaker, SoundsOnAVirtualConsole) {
  FakeConsole console;
  Speaker speaker(0, console);
  EXPECT_TRUE(speaker.onConsole());
  EXPECT_TRUE(speaker.Tone(100, 3));
  EXPECT_EQ(console.tones, (std::vector<unsigned long>{(165u << 16) | 11932u}));
  EXPECT_FALSE(speaker.Tone(0, 3));
  // Still one tone: a pitch of 0 must be turned away before the ioctl is made.
  EXPECT_EQ(console.tones.size(), 1u);
}

TEST(Speaker, SilentWhereTheConsoleRefuses) {
  FakeConsole notConsole;
  notConsole.isConsole = false;
  Speaker elsewhere(0, notConsole);
  EXPECT_FALSE(elsewhere.onConsole());
  EXPECT_FALSE(elsewhere.Tone(100, 3));
  EXPECT_TRUE(notConsole.tones.empty());

  FakeConsole refusing;
  refusing.toneFails = true;
  Speaker denied(0, refusing);
  // The keyboard query succeeded, so a refused tone changes what Tone returns but not onConsole.
  EXPECT_TRUE(denied.onConsole());
  EXPECT_FALSE(denied.Tone(100, 3));
}

TEST(Speaker, ARealNonConsoleFileIsSilent) {
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  Speaker speaker(fd);
  EXPECT_FALSE(speaker.onConsole());
  EXPECT_FALSE(speaker.Tone(440, 2));
  ::close(fd);
  Speaker closed(-1);
  EXPECT_FALSE(closed.Tone(440, 2));
}

}  // namespace
}  // namespace vornix
