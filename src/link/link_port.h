// The link's whole state: the port in use (addresses, control shadow, LPT
// number, port mode), the transfer registers and the probe result, over the
// PortIo that reaches the port. The primitives (handshake.h), the command set
// (commands.h) and port discovery (port_discovery.h) work on one LinkPort.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "link/link_clock.h"
#include "link/port_io.h"

namespace vornix {

// Values of LinkPort::portMode. ForcedStandard is only ever set before
// detection (STANDARD option); detection leaves Bidirectional or Standard.
struct PortMode {
  static constexpr std::uint16_t Standard = 0;
  static constexpr std::uint16_t ForcedStandard = 27;
  static constexpr std::uint16_t Bidirectional = 255;
};

// Control register bits.
inline constexpr std::uint8_t kControlStrobe = 0x01;     // host's byte strobe (SendWord)
inline constexpr std::uint8_t kControlAutofeed = 0x02;   // host's request/ack (ReceiveWord)
inline constexpr std::uint8_t kControlSelectIn = 0x08;   // pulsed to reset the firmware
inline constexpr std::uint8_t kControlIrqEnable = 0x10;  // cleared when preparing, never set
inline constexpr std::uint8_t kControlDirection = 0x20;  // 1 = data lines are inputs

// Status register bits.
inline constexpr std::uint8_t kStatusError = 0x08;   // programmer's byte acknowledge
inline constexpr std::uint8_t kStatusSelect = 0x10;  // programmer's word strobe
inline constexpr std::uint8_t kStatusPaperEnd = 0x20;
inline constexpr std::uint8_t kStatusAck = 0x40;
inline constexpr std::uint8_t kStatusBusy = 0x80;  // inverted by the port hardware

// probeFailed after a probe that timed out.
inline constexpr std::uint16_t kProbeFailedMark = 170;

class LinkPort {
 public:
  // Not attached to any port (demo mode, or before discovery). Uses the
  // system clock unless a clock is given.
  LinkPort() = default;
  explicit LinkPort(PortIo& io, LinkClock* clock = nullptr) : io_(&io) {
    if (clock != nullptr) clock_ = clock;
  }
  LinkPort(const LinkPort&) = delete;
  LinkPort& operator=(const LinkPort&) = delete;

  // Port in use.
  std::uint16_t dataRegister = 0;     // base address
  std::uint16_t statusRegister = 0;   // base + 1
  std::uint16_t controlRegister = 0;  // base + 2
  std::uint16_t controlShadow = 0;    // last byte written to the control register
  std::uint16_t lptNumber = 0;        // 1..3
  std::uint16_t portMode = PortMode::Standard;

  // Transfer registers. A transfer that sets only outLow sends the outHigh
  // left over from an earlier transfer as its second byte. Only the low eight
  // bits of each reach the data register.
  std::uint32_t outLow = 0;
  std::uint32_t outHigh = 0;
  std::uint16_t receivedWord = 0;  // 0..0x3FFF

  // 170 after a probe that timed out, 0 otherwise.
  std::uint16_t probeFailed = 0;

  // The STATUS option (on unless the settings or the command line turn it
  // off), kept here by the link's owner so that the link can send the status
  // option byte when it brings the programmer back into step on its own.
  bool statusEnabled = true;

  // Set when an exchange failed (CommunicationFailure out of SendWord or
  // ReceiveWord: the programmer went silent or the port was lost). The
  // firmware may then be anywhere in a command: half-way through a write it
  // still waits for the rest of the words, and the next command's bytes would
  // be programmed into the part as data. So the next exchange first brings it
  // back into step (commands.h: SendCommand); ShellReturn and DetectPortType
  // do that as well, and a newly attached port starts in step.
  bool outOfStep() const { return outOfStep_; }
  void MarkOutOfStep() { outOfStep_ = true; }
  void MarkInStep() { outOfStep_ = false; }

  // Told by the long exchanges how far they have got (words done of total):
  // every 16 words and at the end (commands.h). Empty when nobody listens,
  // which costs the exchanges nothing measurable.
  std::function<void(int done, int total)> onProgress;

  bool attached() const { return io_ != nullptr; }
  // The port; using a detached LinkPort is a programming error.
  PortIo& io() const {
    if (io_ == nullptr) throw std::logic_error("link: no port attached");
    return *io_;
  }
  // Attach a port the caller keeps alive (tests, benchmarks, the simulator).
  void Attach(PortIo& io) {
    owned_.reset();
    io_ = &io;
    outOfStep_ = false;
  }
  // Attach a port the link owns from now on (one opened by a PortOpener).
  // The previous owned port, if any, is closed.
  void Attach(std::unique_ptr<PortIo> io) {
    owned_ = std::move(io);
    io_ = owned_.get();
    outOfStep_ = false;
  }
  void Detach() {
    io_ = nullptr;
    owned_.reset();
    outOfStep_ = false;
  }

  LinkClock& clock() const { return *clock_; }
  void SetClock(LinkClock& clock) { clock_ = &clock; }

  // Writes the whole shadow to the control register: the only way the link
  // writes that register.
  void WriteShadow() { io().WriteControl(static_cast<std::uint8_t>(controlShadow)); }

 private:
  PortIo* io_ = nullptr;
  std::unique_ptr<PortIo> owned_;
  LinkClock* clock_ = &SystemLinkClock::Instance();
  bool outOfStep_ = false;
};

}  // namespace vornix
