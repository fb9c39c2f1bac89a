// Time as the link sees it: the clock that bounds every wait, and the settle
// delay of the select-line pulse and the port-type test. Injectable so that
// tests make time pass deterministically and do not busy-wait.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vornix {

using LinkTimePoint = std::chrono::steady_clock::time_point;

// The firmware's slowest step (erasing, programming one block) takes well under
// a second, so a wait that sees no progress for this long means the programmer
// is gone (cable pulled, power lost).
inline constexpr std::chrono::milliseconds kNoProgressTimeout{2000};

// Width of each half of a select-line pulse and the time the data lines get to
// settle after being turned round. The firmware needs about a millisecond.
inline constexpr std::chrono::microseconds kSettleDelay{1000};

// A wait reads the clock only once every this many unsuccessful polls, so that
// a port answering at once costs no clock reads at all, and a slow one costs
// one clock read per this many port reads.
inline constexpr int kPollsPerClockCheck = 64;

// A wait that has seen no progress for kBackOffAfter is no longer a handshake
// step in flight but a programmer at work (erasing, programming a block) or
// gone: from then on it pauses kBackOffPause after every round of
// kPollsPerClockCheck polls instead of spinning a core until its bound. The
// pause is short beside any firmware step, so an answer is still seen within
// about a millisecond; the bound is unchanged.
inline constexpr std::chrono::milliseconds kBackOffAfter{20};
inline constexpr std::chrono::microseconds kBackOffPause{1000};

// Between two looks at the clock a live wait spends one round of polls and at
// most one pause: well under a millisecond on any port, a few under a
// debugger or valgrind. A longer gap is time the process did not run (it was
// stopped with Ctrl+Z or SIGSTOP, or the machine slept), and a wait counts no
// more than this of it toward its bound: the programmer cannot be blamed for
// time the host was away.
inline constexpr std::chrono::milliseconds kLongestLookGap{250};

// The time a wait has gone without progress, as the bound sees it: the sum of
// the gaps between its looks at the clock, each counted up to kLongestLookGap.
class NoProgressTime {
 public:
  explicit NoProgressTime(LinkTimePoint start) : last_(start) {}
  // Takes a reading of the clock and returns the time counted so far.
  std::chrono::nanoseconds Look(LinkTimePoint now) {
    const auto gap = now - last_;
    last_ = now;
    if (gap > std::chrono::nanoseconds::zero()) waited_ += std::min<std::chrono::nanoseconds>(gap, kLongestLookGap);
    return waited_;
  }

 private:
  LinkTimePoint last_;
  std::chrono::nanoseconds waited_{0};
};

class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual LinkTimePoint Now() = 0;
  // Waits kSettleDelay (or pretends to, in tests).
  virtual void Settle() = 0;
  // Gives the processor away for about `d` (a backed-off wait). A clock that
  // does not model it leaves it empty: time still passes through Now().
  virtual void Pause(std::chrono::microseconds d) { (void)d; }
};

// The production clock: steady_clock, a sleep to the settle delay's deadline
// (the pulse may grow by the scheduler's wake-up latency, which the firmware
// does not mind: it needs at least the delay, not exactly it), and a real
// sleep for a backed-off wait.
class SystemLinkClock final : public LinkClock {
 public:
  LinkTimePoint Now() override { return std::chrono::steady_clock::now(); }
  void Settle() override;
  void Pause(std::chrono::microseconds d) override;
  // One shared instance; it has no state.
  static SystemLinkClock& Instance();
};

// A clock whose settle delays take no time, over another for the rest: for
// lines that need none to settle (the simulated programmer's). A backed-off
// wait still pauses on `base`, so that a stall there sleeps as on a port.
class NoSettleClock final : public LinkClock {
 public:
  explicit NoSettleClock(LinkClock& base = SystemLinkClock::Instance()) : base_(base) {}
  LinkTimePoint Now() override { return base_.Now(); }
  void Settle() override {}
  void Pause(std::chrono::microseconds d) override { base_.Pause(d); }

 private:
  LinkClock& base_;
};

// A clock for tests: every Now() advances time by `step`, Pause() advances it
// by the pause, and Settle() only counts. Deterministic, no real waiting; a
// stalled wait ends after about kNoProgressTimeout / (step + kBackOffPause)
// clock reads.
class SteppingClock final : public LinkClock {
 public:
  explicit SteppingClock(std::chrono::microseconds step = std::chrono::milliseconds(10)) : step_(step) {}
  LinkTimePoint Now() override {
    now_ += step_;
    ++reads_;
    return now_;
  }
  void Settle() override { ++settles_; }
  void Pause(std::chrono::microseconds d) override {
    now_ += d;
    ++pauses_;
  }
  // Moves time on without a read (a test's fake port may do this per poll).
  void Advance(std::chrono::microseconds d) { now_ += d; }

  LinkTimePoint now() const { return now_; }
  std::uint64_t reads() const { return reads_; }
  std::uint64_t settles() const { return settles_; }
  std::uint64_t pauses() const { return pauses_; }

 private:
  std::chrono::microseconds step_;
  LinkTimePoint now_{};
  std::uint64_t reads_ = 0;
  std::uint64_t settles_ = 0;
  std::uint64_t pauses_ = 0;
};

}  // namespace vornix
