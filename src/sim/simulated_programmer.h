// The simulated programmer behind PortIo: the firmware's side of the
// handshake, driven only by the host's register accesses. Nothing runs on its
// own: every status read may let the firmware make one step, so a run is
// fully deterministic.
//
// Lines (status bits as the host reads them):
// - Host to programmer: status bit 3 is 0 while the firmware waits for a byte.
//   When the host raises STROBE (control bit 0) the data register is latched
//   and bit 3 goes to 1; when STROBE falls bit 3 returns to 0. Two bytes, low
//   then high, are one pair; the firmware acts on the pair as it takes the
//   second byte.
// - Programmer to host: SELECT (bit 4) follows AUTOFEED (control bit 1) phase
//   by phase while the firmware has words to answer. In six-group form SELECT
//   goes high when the command is taken and falls when the first group is on
//   the lines (at the release of the command's last byte); each
//   group puts three bits on status bits 7, 6 and 5 (bit 7 inverted by the
//   port) while SELECT is low; the status read that sees SELECT fall still
//   shows the lines of the step before, so only a second reading is sound.
//   In byte-wide form (after command 0x9A) the firmware drives the low byte
//   while SELECT is high the first time and the high byte while it is low
//   again.
// - A select-line pulse (control bit 3 up and down) resets the firmware.
// - Port type: a bidirectional port with the data lines turned round (control
//   bit 5) reads what the programmer drives, or 0xFF when nothing drives; a
//   standard port always reads back the last byte written.
// - Faults: without power, and once the cable is pulled, the status lines float
//   (0x7F: bit 3 reads 1, bit 4 never moves) and nothing reacts. A pulled
//   cable leaves the firmware where it was; lost power loses its state too.
//   With `replugAfter` the cable goes back in (the power comes back, the
//   firmware starting afresh) once the host has given up on the programmer
//   that many times: a host gives up when, having polled the floating lines,
//   it writes a register again. `slow` makes every step wait for that many
//   further status reads.
// - The protocol checker: while the cable is in, every host access that
//   breaks the handshake is recorded in violations(), with the firmware's
//   parameter errors (firmware.h): data changed while STROBE is high, STROBE
//   raised with the data lines turned round (control bit 5) or bit 5 set
//   while STROBE is high, a byte sent before the acknowledge of the previous
//   one ended, a byte sent while the programmer still had words to answer,
//   and the data lines read without being turned round.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_io.h"
#include "sim/firmware.h"
#include "sim/part_model.h"
#include "sim/violations.h"
#include "sim/wire_log.h"

namespace vornix::sim {

enum class PortType : std::uint8_t { Bidirectional, Standard };

// What floating status lines read: bits 0..6 high, bit 7 (inverted) low.
inline constexpr std::uint8_t kFloatingStatus = 0x7F;
// What the control register holds before the host first writes it.
inline constexpr std::uint8_t kPowerOnControl = 0x0C;

struct ProgrammerSettings {
  PortType port = PortType::Bidirectional;
  std::uint16_t serialNumber = kDefaultSerialNumber;
  bool noPower = false;
  std::optional<std::uint64_t> pullAfter;      // cable pulled after this many transfers
  std::optional<std::uint64_t> powerOffAfter;  // power lost after this many transfers
  std::optional<std::uint32_t> replugAfter;    // back after the host gave up this many times
  std::uint32_t slow = 0;                      // extra status reads before each step
  std::uint8_t iterations = 1;                 // highest programming iteration the firmware reports
  bool programStatus236 = false;               // program writes answer 236 though they read back equal
  bool configStatus236 = false;                // configuration word writes answer 236
  std::size_t wireWindow = kWireWindow;        // wire log entries kept in memory
};

// Register accesses, for benchmarks.
struct AccessCounts {
  std::uint64_t dataWrites = 0, dataReads = 0, statusReads = 0, controlWrites = 0, controlReads = 0;
};

class SimulatedProgrammer final : public PortIo {
 public:
  SimulatedProgrammer(PartModel part, ProgrammerSettings settings);
  SimulatedProgrammer(const SimulatedProgrammer&) = delete;
  SimulatedProgrammer& operator=(const SimulatedProgrammer&) = delete;

  void WriteData(std::uint8_t value) override;
  std::uint8_t ReadData() override;
  std::uint8_t ReadStatus() override;
  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadControl() override;

  const PartModel& part() const { return part_; }
  PartModel& part() { return part_; }
  const Firmware& firmware() const { return firmware_; }
  const ProgrammerSettings& settings() const { return settings_; }

  // The last entries of the wire log (at least settings.wireWindow of them,
  // at most twice that), oldest first.
  const WireLog& wireLog() const { return log_.Entries(); }
  void ClearWireLog() { log_.Clear(); }
  void SetWireLogEnabled(bool on) { logging_ = on; }
  // The log itself: its window, and the file it may also write.
  WireRecorder& wireRecorder() { return log_; }
  const WireRecorder& wireRecorder() const { return log_; }

  // What the protocol checker and the firmware found wrong with the host, in
  // order (the first kViolationsKept of them); empty for a sound host.
  const std::vector<std::string>& violations() const { return violations_.texts(); }
  const Violations& violationLog() const { return violations_; }
  void ClearViolations() { violations_.Clear(); }

  // Pairs taken plus words answered since the run began.
  std::uint64_t transfers() const { return transfers_; }
  // The programmer can see the host: it has power and its cable is in.
  bool cableConnected() const { return powered_ && !pulled_; }
  bool powered() const { return powered_; }
  // Times the host gave up on a programmer it could not reach.
  std::uint32_t giveUps() const { return giveUps_; }
  const AccessCounts& accessCounts() const { return counts_; }

  // Called whenever a command that changed the part has ended (and on reset).
  void SetPartChangedHandler(std::function<void(PartModel&)> handler) { onChanged_ = std::move(handler); }

 private:
  // Lines the firmware drives.
  bool Step();
  void CompletePair();
  void StartAnswer();
  void PresentGroup();
  void CompleteWord();
  void CountTransfer();
  void Reset();
  void ResetLines();
  void GoOut();
  void HostWroteWhileOut();
  void Violation(std::string_view what);
  void NotifyIfChanged();
  bool Strobe() const { return (control_ & 0x01) != 0; }
  bool Autofeed() const { return (control_ & 0x02) != 0; }
  bool LinesTurned() const { return settings_.port == PortType::Bidirectional && (control_ & 0x20) != 0; }

  PartModel part_;
  ProgrammerSettings settings_;
  Violations violations_;
  Firmware firmware_;
  WireRecorder log_;
  bool logging_ = true;
  AccessCounts counts_;
  std::function<void(PartModel&)> onChanged_;

  // Host side.
  std::uint8_t data_ = 0;
  std::uint8_t control_ = kPowerOnControl;
  std::uint8_t latch_ = 0;  // data register at the last rising strobe

  // Programmer side.
  bool ack_ = false;                  // status bit 3
  bool select_ = false;               // status bit 4
  std::uint8_t lines_ = 0x80;         // status bits 7..5 as read
  std::uint8_t pendingLines_ = 0x80;  // shown from the next status read on
  bool linesSettling_ = false;
  bool driving_ = false;
  std::uint8_t driven_ = 0xFF;

  int byteIndex_ = 0;  // bytes of the current pair taken
  std::uint8_t pairLo_ = 0, pairHi_ = 0;
  bool answerMode_ = false;
  int phase_ = 0;  // byte-wide: 0..3; six groups: group * 2 + (SELECT high)
  std::uint16_t word_ = 0;

  std::uint32_t waited_ = 0;
  std::uint64_t transfers_ = 0;
  bool powered_ = true;
  bool pulled_ = false;
  enum class Out : std::uint8_t { None, Pull, PowerOff } outDue_ = Out::None;  // after this status read
  bool polledWhileOut_ = false;
  std::uint32_t giveUps_ = 0;
};

// A port with nothing on the cable: floating status lines, data read-back as
// the port type makes it.
class EmptyPort final : public PortIo {
 public:
  explicit EmptyPort(PortType type) : type_(type) {}
  void WriteData(std::uint8_t value) override { data_ = value; }
  std::uint8_t ReadData() override { return type_ == PortType::Bidirectional && (control_ & 0x20) != 0 ? 0xFF : data_; }
  std::uint8_t ReadStatus() override { return kFloatingStatus; }
  void WriteControl(std::uint8_t value) override { control_ = value; }
  std::uint8_t ReadControl() override { return control_; }

 private:
  PortType type_;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = kPowerOnControl;
};

}  // namespace vornix::sim
