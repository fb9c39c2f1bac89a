// The operations against the simulated programmer: a session started up on a
// simulated machine the way start-up does it, an Operator that records what
// the person would see, and a builder for the byte streams the operations
// must put on the cable.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "buffer/buffer_ops.h"
#include "device/catalogue.h"
#include "device/config_word.h"
#include "device/device_lookup.h"
#include "link/commands.h"
#include "link/port_discovery.h"
#include "operations/operations.h"
#include "operations/operator.h"
#include "operations/session.h"
#include "sim/sim_rig.h"

namespace vornix::ops_testing {

using sim::WireEntry;
using sim::WireLog;

// ---------------------------------------------------------------------------
// The person, as a recorder: every report in order as a short event string,
// with the details kept beside it. Forms answer as the test says.

struct Shown {
  std::string title;
  std::string text;
};

class RecordingOperator final : public Operator {
 public:
  // How the person answers the forms.
  bool patchAnswer = true;                   // PA: OK
  bool unprotectAnswer = true;               // BC: OK
  std::vector<BulkEraseChoice> bulkPresses;  // BU: these buttons, then CANCEL

  // What was shown, in order: "hint READ on", "beep", "message VERIFY", "PA",
  // "SE", "VE", "BL", "BC", "BU", "changed 0x11".
  std::vector<std::string> events;
  std::vector<Shown> messages;
  std::vector<std::string> seLines;
  std::vector<std::vector<std::string>> verifyLists;
  std::vector<std::vector<std::string>> blankLists;
  std::vector<std::string> progress;  // "PROGRAM 10/4096"
  unsigned changedBits = 0;

  void KeyHint(vornix::KeyHint hint, bool on) override {
    events.push_back(fmt::format("hint {} {}", HintName(hint), on ? "on" : "off"));
  }
  void Progress(const std::string& stage, int done, int total) override {
    progress.push_back(fmt::format("{} {}/{}", stage, done, total));
  }
  void Beep() override { events.emplace_back("beep"); }
  void Message(const std::string& title, const std::string& text) override {
    events.push_back("message " + title);
    messages.push_back({title, text});
  }
  bool ConfirmPatchProgramming() override {
    events.emplace_back("PA");
    return patchAnswer;
  }
  void ShowCodeProtected(const std::string& line) override {
    events.emplace_back("SE");
    seLines.push_back(line);
  }
  void ShowVerifyErrors(const std::vector<std::string>& areas) override {
    events.emplace_back("VE");
    verifyLists.push_back(areas);
  }
  void ShowBlankCheckErrors(const std::vector<std::string>& areas) override {
    events.emplace_back("BL");
    blankLists.push_back(areas);
  }
  bool ConfirmUnprotect() override {
    events.emplace_back("BC");
    return unprotectAnswer;
  }
  void BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) override {
    events.emplace_back("BU");
    for (BulkEraseChoice c : bulkPresses) erase(c);
  }
  void Changed(unsigned what) override {
    events.push_back(fmt::format("changed {:#04x}", what));
    changedBits |= what;
  }

  // The events that are messages, forms or beeps (hints and changes left out).
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind("hint ", 0) != 0 && e.rfind("changed ", 0) != 0) out.push_back(e);
    return out;
  }
  // Only the key-hint events.
  std::vector<std::string> Hints() const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind("hint ", 0) == 0) out.push_back(e);
    return out;
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  static const char* HintName(vornix::KeyHint h) {
    switch (h) {
      case vornix::KeyHint::Program: return "PROGRAM";
      case vornix::KeyHint::Verify: return "VERIFY";
      case vornix::KeyHint::Blank: return "BLANK";
      case vornix::KeyHint::Read: return "READ";
    }
    return "?";
  }
};

// ---------------------------------------------------------------------------
// A port between the link and the simulated programmer that can change the
// words the firmware answers (byte-wide port only): the rule sees the wire log
// so far (the word being answered not yet in it) and the word, and returns a
// replacement or nothing. The wire log keeps the firmware's own words. Used
// for answers the simulator does not give by itself.

class AnswerPatch final : public PortIo {
 public:
  using Rule = std::function<std::optional<std::uint16_t>(const WireLog& before, std::uint16_t word)>;

  AnswerPatch(std::unique_ptr<PortIo> inner, sim::SimulatedProgrammer& sim) : inner_(std::move(inner)), sim_(sim) {}

  Rule rule;

  void WriteData(std::uint8_t v) override { inner_->WriteData(v); }
  std::uint8_t ReadData() override {
    const std::uint8_t v = inner_->ReadData();
    if ((control_ & kControlDirection) == 0 || !sim_.firmware().answering() || !rule) return v;
    if (!high_) {
      const std::uint16_t word = sim_.firmware().currentAnswer();
      word_ = rule(sim_.wireLog(), word).value_or(word);
      high_ = true;
      return static_cast<std::uint8_t>(word_ & 0xFF);
    }
    high_ = false;
    return static_cast<std::uint8_t>(word_ >> 8);
  }
  std::uint8_t ReadStatus() override { return inner_->ReadStatus(); }
  void WriteControl(std::uint8_t v) override {
    control_ = v;
    inner_->WriteControl(v);
  }
  std::uint8_t ReadControl() override { return inner_->ReadControl(); }

 private:
  std::unique_ptr<PortIo> inner_;
  sim::SimulatedProgrammer& sim_;
  std::uint8_t control_ = 0;
  bool high_ = false;
  std::uint16_t word_ = 0;
};

// For rules: whether the word about to be answered is the first answer of
// command `code`, which was followed by `sends` - 1 further pairs (so
// WriteConfigWord's status is FirstAnswerOf(log, 0x0B, 4)).
inline bool FirstAnswerOf(const WireLog& log, std::uint8_t code, std::size_t sends) {
  std::size_t seen = 0;
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->kind == WireEntry::Kind::Reset) continue;
    if (it->kind != WireEntry::Kind::Sent) return false;
    if (++seen == sends) return it->lo == code;
  }
  return false;
}

// ---------------------------------------------------------------------------
// A session on a simulated programmer, started up on its port.

class OpRig {
 public:
  // What a test may change about the start: the link clock's step, what is
  // set before start-up (the buffer, the part's contents), and the port put
  // between the link and the programmer (an AnswerPatch when none is given).
  struct Setup {
    std::optional<std::chrono::microseconds> clockStep;
    std::function<void(OpRig&)> beforeStartUp;
    std::function<std::unique_ptr<PortIo>(std::unique_ptr<PortIo> inner, OpRig&)> port;
  };

  // `options` as for --simulate; the session's device is the simulated part
  // unless `device` names another.
  explicit OpRig(const std::string& options, const char* device = nullptr) : OpRig(options, device, Setup{}) {}
  OpRig(const std::string& options, const char* device, const Setup& setup)
      : clock(setup.clockStep ? SteppingClock(*setup.clockStep) : SteppingClock()),
        machine_(sim::testing::Machine(options)) {
    if (!machine_) return;
    SetDevice(device != nullptr ? device : machine_->options().part);
    s.link.SetClock(clock);
    if (setup.beforeStartUp) setup.beforeStartUp(*this);
    struct Opener final : PortOpener {
      OpRig* rig;
      const Setup* how;
      std::unique_ptr<PortIo> Open(int n, std::uint16_t base, std::string* whyNot) override {
        auto inner = rig->machine_->Open(n, base, whyNot);
        if (!inner) return nullptr;
        std::unique_ptr<PortIo> p;
        if (how->port) {
          p = how->port(std::move(inner), *rig);
        } else {
          auto patch = std::make_unique<AnswerPatch>(std::move(inner), rig->sim());
          rig->patch_ = patch.get();
          p = std::move(patch);
        }
        rig->port_ = p.get();
        return p;
      }
    } opener;
    opener.how = &setup;
    opener.rig = this;
    const auto lpt = static_cast<std::uint16_t>(machine_->options().lpt);
    linked = SelectPort(s.link, machine_->BiosPortTable(), lpt, opener) == PortSelection::Linked;
    if (linked) DetectPortType(s.link, false, s.link.statusEnabled);
    startTransfers = sim().transfers();
    sim().ClearWireLog();
  }

  // A strict host: no operation may break the handshake or the command set.
  ~OpRig() {
    if (machine_ && !expectViolations) sim::testing::ExpectStrictHost(sim());
  }
  OpRig(const OpRig&) = delete;
  OpRig& operator=(const OpRig&) = delete;

  void SetDevice(std::string_view name) {
    const DeviceInfo& d = testing::Device(name);
    s.deviceIndex = static_cast<std::int16_t>(d.index);
    s.deviceName = RefreshDeviceName(d.index);
    ApplyDeviceToBuffer(s.buffer, ApplyDevice(d, 4095, 64));
  }

  sim::SimulatedProgrammer& sim() { return machine_->programmer(); }
  sim::PartModel& part() { return sim().part(); }
  WireLog Log() { return sim::TransfersOf(sim().wireLog()); }
  void ClearLog() { sim().ClearWireLog(); }
  void Patch(AnswerPatch::Rule rule) { patch_->rule = std::move(rule); }
  // The port between the link and the programmer.
  PortIo& port() { return *port_; }

  int top() const { return s.buffer.programTop; }
  // The part's program memory as the programmer reads it.
  std::vector<std::uint16_t> PartProgram() {
    std::vector<std::uint16_t> w(static_cast<std::size_t>(top() + 1));
    for (int a = 0; a <= top(); ++a) w[static_cast<std::size_t>(a)] = part().ReadProgram(a);
    return w;
  }
  DeviceConfigImage PartConfig() {
    DeviceConfigImage image;
    for (int k = 0; k < 4; ++k) image.words[static_cast<std::size_t>(k)] = part().ReadId(k);
    for (int k = 0; k < 3; ++k) image.words[4 + static_cast<std::size_t>(k)] = part().ReadReserved(k);
    image.words[7] = part().ReadConfig();
    return image;
  }
  // The buffer's program memory put into the part as it is.
  void PartFromBuffer() {
    for (int a = 0; a <= top(); ++a)
      part().SetRawProgram(a, static_cast<std::uint16_t>(s.buffer.program[static_cast<std::size_t>(a)]));
  }

  Session s;
  RecordingOperator op;
  SteppingClock clock;
  bool linked = false;
  bool expectViolations = false;
  std::uint64_t startTransfers = 0;

 private:
  std::unique_ptr<sim::SimulatedMachine> machine_;
  PortIo* port_ = nullptr;
  AnswerPatch* patch_ = nullptr;
};

// ---------------------------------------------------------------------------
// The byte streams of the exchanges. A one-byte transfer <c> carries the
// high byte left from the pair before, so the builder keeps it as the link does.

class Wire {
 public:
  explicit Wire(std::uint8_t high = 0) : hi_(high) {}

  Wire& C(std::uint8_t c) {
    log.push_back(WireEntry::Sent(c, hi_));
    return *this;
  }
  Wire& P(std::uint8_t lo, std::uint8_t hi) {
    hi_ = hi;
    log.push_back(WireEntry::Sent(lo, hi));
    return *this;
  }
  Wire& A(std::uint16_t w) {
    log.push_back(WireEntry::Answered(w));
    return *this;
  }
  Wire& Class(bool eepromClass) { return eepromClass ? C(100).C(1) : C(1).C(0); }

  Wire& ReadConfig(const DeviceConfigImage& image) {
    C(0x08);
    for (std::uint16_t w : image.words) A(w);
    return *this;
  }
  Wire& ReadProgram(int top, const std::vector<std::uint16_t>& words) {
    C(0x05).C(static_cast<std::uint8_t>((top + 1) / 256));
    for (int a = 0; a <= top; ++a) A(words[static_cast<std::size_t>(a)]);
    return *this;
  }
  Wire& BlankCheck(int top, std::uint16_t status) {
    return C(0x06).C(static_cast<std::uint8_t>((top + 1) / 256)).A(status);
  }
  Wire& WriteProgram(int blocks, bool eepromClass, const Buffer& b, std::uint16_t status, std::uint16_t iteration) {
    C(0x07).C(static_cast<std::uint8_t>(blocks)).Class(eepromClass);
    for (int a = 0; a < blocks * 256; ++a) {
      const auto w = static_cast<std::uint16_t>(b.program[static_cast<std::size_t>(a)]);
      P(static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8));
    }
    return A(status).A(iteration);
  }
  Wire& WriteIds(bool eepromClass, const Buffer& b, std::uint16_t status) {
    C(0x10).Class(eepromClass);
    for (std::int16_t id : b.id) P(static_cast<std::uint8_t>((id & 0xFF) | 0x80), 0xFF);
    for (int k = 0; k < 3; ++k) P(0xFF, 0xFF);
    return A(status);
  }
  Wire& WriteConfig(bool eepromClass, std::uint8_t lo, std::uint8_t hi, std::uint16_t status) {
    return C(0x0B).Class(eepromClass).P(lo, hi).A(status);
  }
  Wire& ReadEeprom(const std::vector<std::uint8_t>& bytes) {
    C(0x09).C(1);
    for (std::uint8_t v : bytes) A(v);
    return *this;
  }
  Wire& WriteEeprom(const Buffer& b, std::uint16_t status) {
    C(0x0A).C(1).C(100);
    for (int a = 0; a < 64; ++a) C(static_cast<std::uint8_t>(b.eeprom[static_cast<std::size_t>(a)] & 0xFF));
    return A(status);
  }
  Wire& Unprotect() { return C(0x0F); }
  Wire& EraseProgram() { return C(0x12).P(2, 1).C(0x12).P(2, 7); }
  Wire& EraseData() { return C(0x12).P(3, 1).C(0x12).P(3, 7); }

  WireLog log;

 private:
  std::uint8_t hi_;
};

// Compares two wire logs and names the first difference with its neighbours,
// instead of printing thousands of entries.
inline ::testing::AssertionResult SameWire(const WireLog& got, const WireLog& want) {
  const std::size_t n = std::min(got.size(), want.size());
  std::size_t i = 0;
  while (i < n && got[i] == want[i]) ++i;
  if (i == n && got.size() == want.size()) return ::testing::AssertionSuccess();
  auto around = [i](const WireLog& log) {
    std::string s;
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < std::min(log.size(), i + 4); ++k)
      s += (k == i ? "[" : "") + ::testing::PrintToString(log[k]) + (k == i ? "] " : " ");
    return s;
  };
  return ::testing::AssertionFailure() << "logs of " << got.size() << " and " << want.size() << " entries differ at "
                                       << i << "\n  got:  " << around(got) << "\n  want: " << around(want);
}

// A buffer with program words, IDs and data EEPROM that are not erased.
inline void FillPattern(Buffer& b, std::uint16_t seed = 0x1000) {
  for (int a = 0; a <= b.programTop; ++a)
    b.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>((seed + a * 7) & 0x3FFF);
  for (int a = 0; a < b.eepromSize; ++a)
    b.eeprom[static_cast<std::size_t>(a)] = static_cast<std::int16_t>((a * 5 + 1) & 0xFF);
  SetId(b, {0x01, 0x02, 0x03, 0x04});
}

// The parts of a buffer an operation may change, for before/after checks.
struct BufferSnapshot {
  explicit BufferSnapshot(const Buffer& b)
      : program(b.program),
        eeprom(b.eeprom),
        id(b.id),
        idText(b.idText),
        reserved(b.reserved),
        config(b.config),
        deviceProgram(b.deviceProgram),
        deviceEeprom(b.deviceEeprom) {}
  std::array<std::int16_t, kProgramCells> program;
  std::array<std::int16_t, kEepromCells> eeprom;
  std::array<std::int16_t, 4> id;
  std::array<std::string, 4> idText;
  std::array<std::uint32_t, 3> reserved;
  std::uint32_t config;
  std::array<std::int16_t, kProgramCells> deviceProgram;
  std::array<std::int16_t, kEepromCells> deviceEeprom;
  bool operator==(const BufferSnapshot&) const = default;
};

inline constexpr const char* kCrLf = "\r\n";

}  // namespace vornix::ops_testing
