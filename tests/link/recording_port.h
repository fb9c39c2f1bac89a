// A PortIo for the link's tests: records every register access in order and
// plays a minimal firmware (status bit 3 follows the strobe, bit 4 follows
// autofeed) unless a script says otherwise. It is also the link's clock, so
// that time passes per status poll and settle delays show up in the log.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "link/link_clock.h"
#include "link/port_io.h"

namespace vornix::testing {

class RecordingPort : public PortIo, public LinkClock {
 public:
  // --- What the port does -------------------------------------------------

  // Control register contents before the first write (what ReadControl sees).
  std::uint8_t control = 0xC4;
  // Status bits 7..5 shown while answering nothing in particular (0x80 means
  // every standard-mode bit reads as 0).
  std::uint8_t idleDataBits = 0x80;
  // Status readings consumed one per read before the responsive firmware.
  std::deque<std::uint8_t> statusScript;
  // When set, replaces the responsive firmware once the script is empty.
  std::function<std::uint8_t()> statusFn;
  // Words the firmware answers on a bidirectional port: with the data lines
  // turned round, the first data read gives the low byte, the second the
  // high byte and moves to the next word.
  std::deque<std::uint16_t> answers;
  // What the turned-round data lines read when no answer is queued: 0xFF on
  // a bidirectional port; a negative value reads back the data latch (a
  // standard port).
  int undrivenReadBack = 0xFF;
  // Time that passes with every status read.
  std::chrono::microseconds perPoll{1000};

  // --- What the link did --------------------------------------------------

  std::vector<std::string> log;  // "rs 08", "wd 12", "wc 05", "rd FF", "rc C4", "settle"
  std::uint64_t statusReads = 0;
  std::uint64_t controlWrites = 0;
  std::uint64_t controlReads = 0;
  std::uint64_t dataWrites = 0;
  std::uint64_t dataReads = 0;
  std::uint64_t clockReads = 0;
  std::uint64_t pauses = 0;
  std::vector<std::uint8_t> dataWritten;
  LinkTimePoint now{};

  void WriteData(std::uint8_t v) override {
    ++dataWrites;
    if ((control & 0x01) != 0 && v != latch_) Violation("data changed while STROBE is high");
    latch_ = v;
    dataWritten.push_back(v);
    Log("wd", v);
  }
  std::uint8_t ReadData() override {
    ++dataReads;
    if ((control & 0x20) == 0) Violation("data lines read without being turned round");
    std::uint8_t v = latch_;
    if (control & 0x20) {
      if (!answers.empty()) {
        const std::uint16_t w = answers.front();
        if (!highNext_) {
          v = static_cast<std::uint8_t>(w & 0xFF);
          highNext_ = true;
        } else {
          v = static_cast<std::uint8_t>(w >> 8);
          highNext_ = false;
          answers.pop_front();
        }
      } else if (undrivenReadBack >= 0) {
        v = static_cast<std::uint8_t>(undrivenReadBack);
      }
    }
    Log("rd", v);
    return v;
  }
  std::uint8_t ReadStatus() override {
    ++statusReads;
    now += perPoll;
    std::uint8_t v;
    if (!statusScript.empty()) {
      v = statusScript.front();
      statusScript.pop_front();
    } else if (statusFn) {
      v = statusFn();
    } else {
      v = Responsive();
    }
    if (logStatus) Log("rs", v);
    if ((v & 0x08) == 0) sawReady_ = true;
    return v;
  }
  void WriteControl(std::uint8_t v) override {
    ++controlWrites;
    const bool strobeRises = (control & 0x01) == 0 && (v & 0x01) != 0;
    if (strobeRises && (v & 0x20) != 0) Violation("STROBE raised with the data lines turned round");
    if (!strobeRises && (v & 0x01) != 0 && (control & 0x20) == 0 && (v & 0x20) != 0)
      Violation("data lines turned round while STROBE is high");
    if (strobeRises && !sawReady_) Violation("byte sent before the acknowledge of the previous one ended");
    if ((control & 0x01) != 0 && (v & 0x01) == 0) sawReady_ = false;  // wait for the release again
    if (strobeRises) sawReady_ = false;
    control = v;
    Log("wc", v);
  }
  std::uint8_t ReadControl() override {
    ++controlReads;
    Log("rc", control);
    return control;
  }

  LinkTimePoint Now() override {
    ++clockReads;
    return now;
  }
  void Settle() override { log.push_back("settle"); }
  // A backed-off wait's pause: time passes, nothing is logged (a long wait
  // would flood the log), the pauses are counted.
  void Pause(std::chrono::microseconds d) override {
    now += d;
    ++pauses;
  }

  // The minimal firmware: bit 3 = strobe, bit 4 = autofeed, data bits idle.
  std::uint8_t Responsive() const {
    return static_cast<std::uint8_t>(idleDataBits | ((control & 0x01) << 3) | ((control & 0x02) << 3));
  }

  // Long scripted waits would flood the log; tests of counts turn this off.
  bool logStatus = true;

  // The host side of the handshake rules the simulator's checker enforces:
  // data steady while STROBE is high, STROBE never with the lines turned
  // round, a new byte only after a status read showed the acknowledge gone,
  // the data lines read only when turned round. Fixtures assert none.
  std::vector<std::string> violations;

  void ClearLog() {
    log.clear();
    dataWritten.clear();
    statusReads = controlWrites = controlReads = dataWrites = dataReads = clockReads = pauses = 0;
  }

  // The bytes written to the data register, two per SendWord.
  std::vector<std::pair<int, int>> Pairs() const {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i + 1 < dataWritten.size(); i += 2) {
      out.emplace_back(dataWritten[i], dataWritten[i + 1]);
    }
    return out;
  }

 private:
  void Log(const char* what, std::uint8_t v) { log.push_back(fmt::format("{} {:02X}", what, v)); }
  void Violation(const char* what) { violations.push_back(fmt::format("after {} accesses: {}", log.size(), what)); }
  std::uint8_t latch_ = 0;
  bool sawReady_ = false;  // a status read with bit 3 low since the strobe last moved
  bool highNext_ = false;
};

}  // namespace vornix::testing
