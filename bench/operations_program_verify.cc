// A whole PROGRAM followed by VERIFY of an erased part on the in-process
// simulated programmer, for a 16C74 (4096 words, EPROM) and a 16C84 (1024
// words and the data EEPROM), on both port types. Three measurements of the
// same transfers, so that the host's own work per word can be told from the
// simulator's:
//   BM_ProgramAndVerify  the operations as the PROGRAM and VERIFY buttons run them;
//   BM_BareExchanges     the same exchanges through the link's command functions alone;
//   BM_SimulatorReplay   the register accesses of one such run replayed against a
//                        fresh simulator: what the simulated programmer costs.
// Host work per word = (ProgramAndVerify - SimulatorReplay) / transfers; the
// operations' share of it = (ProgramAndVerify - BareExchanges) / transfers.
// Counters are per transfer (a pair sent or a word answered), but for
// "at 1ms/access": the seconds a run takes where each register access costs
// 1 ms (a USB-to-parallel adapter), from the accesses counted; and
// BM_ProbeWithoutProgrammer gives the same for a probe that nothing answers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buffer/buffer_ops.h"
#include "device/catalogue.h"
#include "device/config_word.h"
#include "link/commands.h"
#include "link/link_clock.h"
#include "link/port_discovery.h"
#include "operations/operations.h"
#include "sim/part_model.h"
#include "sim/simulated_programmer.h"

namespace {

using namespace vornix;

// One register access, for the replay.
struct Access {
  enum Kind : std::uint8_t { WriteData, ReadData, ReadStatus, WriteControl, ReadControl } kind;
  std::uint8_t value;
};

// Forwards to the simulated programmer, counting every access and recording
// them when asked.
class CountingPort final : public PortIo {
 public:
  explicit CountingPort(PortIo& to) : to_(to) {}
  void WriteData(std::uint8_t v) override {
    Note(Access::WriteData, v);
    to_.WriteData(v);
  }
  std::uint8_t ReadData() override {
    Note(Access::ReadData, 0);
    return to_.ReadData();
  }
  std::uint8_t ReadStatus() override {
    Note(Access::ReadStatus, 0);
    return to_.ReadStatus();
  }
  void WriteControl(std::uint8_t v) override {
    Note(Access::WriteControl, v);
    to_.WriteControl(v);
  }
  std::uint8_t ReadControl() override {
    Note(Access::ReadControl, 0);
    return to_.ReadControl();
  }

  std::uint64_t accesses = 0;
  std::vector<Access>* record = nullptr;

 private:
  void Note(Access::Kind k, std::uint8_t v) {
    ++accesses;
    if (record != nullptr) record->push_back({k, v});
  }
  PortIo& to_;
};

// The person: OK to every question, nothing shown. Counts the messages so
// that a run that did not succeed is noticed.
class QuietOperator final : public Operator {
 public:
  void KeyHint(vornix::KeyHint, bool) override {}
  void Progress(const std::string&, int, int) override {}
  void Beep() override { ++beeps; }
  void Message(const std::string& title, const std::string&) override { last = title; }
  bool ConfirmPatchProgramming() override { return true; }
  void ShowCodeProtected(const std::string&) override { ++beeps; }
  void ShowVerifyErrors(const std::vector<std::string>&) override { ++beeps; }
  void ShowBlankCheckErrors(const std::vector<std::string>&) override { ++beeps; }
  bool ConfirmUnprotect() override { return false; }
  void BulkEraseForm(const std::function<void(BulkEraseChoice)>&) override {}
  void Changed(unsigned) override {}
  int beeps = 0;
  std::string last;
};

sim::ProgrammerSettings On(sim::PortType port) {
  sim::ProgrammerSettings settings;
  settings.port = port;
  return settings;
}

// The start-up's choice of LPT1 (at 0x378) with `port` on its cable.
PortSelection SelectLpt1(LinkPort& link, PortIo& port) {
  struct Opener final : PortOpener {
    PortIo* port;
    std::unique_ptr<PortIo> Open(int, std::uint16_t, std::string*) override {
      return std::make_unique<ForwardingPort>(*port);
    }
  } opener;
  opener.port = &port;
  PortTable table;
  table.lptBase = {0x378, 0, 0};
  return SelectPort(link, table, 1, opener);
}

// An erased part in a simulated programmer, a session linked to it as
// start-up does it, and a buffer worth programming.
struct Rig {
  Rig(const char* partName, sim::PortType port, std::vector<Access>* startUpRecord = nullptr)
      : device(*FindDeviceByName(partName)), programmer(sim::PartModel(device), On(port)), counting(programmer) {
    programmer.SetWireLogEnabled(false);
    counting.record = startUpRecord;
    s.link.SetClock(clock);
    SelectLpt1(s.link, counting);
    DetectPortType(s.link, false, true);
    counting.record = nullptr;

    s.deviceIndex = static_cast<std::int16_t>(device.index);
    s.deviceName = RefreshDeviceName(device.index);
    ApplyDeviceToBuffer(s.buffer, ApplyDevice(device, 4095, 64));
    s.autoProgramEeprom = true;
    for (int a = 0; a <= s.buffer.programTop; ++a)
      s.buffer.program[static_cast<std::size_t>(a)] = static_cast<std::int16_t>((0x2000 + a * 13) & 0x3FFF);
    for (int a = 0; a < 64; ++a) s.buffer.eeprom[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(a * 3);
    SetId(s.buffer, {0x12, 0x34, 0x56, 0x78});
    s.buffer.config = device.family == Family::Eeprom ? 0x3FF9 : 0x3FF1;
  }

  // PROGRAM then VERIFY; false unless both ended in their success message.
  bool ProgramAndVerify() {
    op.last.clear();
    ProgramDevice(s, op, Memory::Program);
    const bool programmed = op.last == "PROGRAM DEVICE";
    VerifyDevice(s, op, Memory::Program);
    return programmed && op.last == "VERIFY" && op.beeps == 0;
  }

  // The same transfers through the command functions alone.
  void BareExchanges() {
    LinkPort& link = s.link;
    const int top = s.buffer.programTop;
    const bool eeClass = IsEepromClass(device);
    const bool dataEeprom = HasDataEeprom(device);
    std::vector<std::uint16_t> words(static_cast<std::size_t>(top + 1));
    for (std::size_t a = 0; a < words.size(); ++a) words[a] = static_cast<std::uint16_t>(s.buffer.program[a]);
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t a = 0; a < 64; ++a) bytes[a] = static_cast<std::uint8_t>(s.buffer.eeprom[a]);
    std::array<std::uint16_t, 4> ids{};
    for (std::size_t k = 0; k < 4; ++k) ids[k] = static_cast<std::uint16_t>(s.buffer.id[k]);

    benchmark::DoNotOptimize(ReadConfigurationMemory(link));
    if (!dataEeprom) {
      benchmark::DoNotOptimize(BlankCheck(link, top));
      benchmark::DoNotOptimize(ReadConfigurationMemory(link));
    }
    benchmark::DoNotOptimize(ProgramProgramMemory(link, ProgramBlockCount(top), eeClass, words));
    if (dataEeprom) benchmark::DoNotOptimize(ProgramDataEeprom(link, bytes));
    benchmark::DoNotOptimize(ProgramIdLocations(link, eeClass, ids));
    benchmark::DoNotOptimize(ReadProgramMemory(link, top));
    benchmark::DoNotOptimize(ReadConfigurationMemory(link));
    if (dataEeprom) benchmark::DoNotOptimize(ReadDataEeprom(link, 64));
    benchmark::DoNotOptimize(ProgramConfigurationWord(link, eeClass, 0xF1, 0xFF));
    benchmark::DoNotOptimize(ReadConfigurationMemory(link));
    // VERIFY.
    benchmark::DoNotOptimize(ReadProgramMemory(link, top));
    benchmark::DoNotOptimize(ReadConfigurationMemory(link));
    if (dataEeprom) benchmark::DoNotOptimize(ReadDataEeprom(link, 64));
  }

  const DeviceInfo& device;
  sim::SimulatedProgrammer programmer;
  CountingPort counting;
  SteppingClock clock;
  Session s;
  QuietOperator op;
};

void Report(benchmark::State& state, std::uint64_t transfers, std::uint64_t accesses, const sim::AccessCounts& a,
            const sim::AccessCounts& b) {
  const double t = static_cast<double>(transfers);
  state.counters["transfers/run"] = t / static_cast<double>(state.iterations());
  state.counters["time/transfer"] = benchmark::Counter(t, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["accesses/transfer"] = static_cast<double>(accesses) / t;
  state.counters["at 1ms/access"] = static_cast<double>(accesses) / static_cast<double>(state.iterations()) * 1e-3;
  state.counters["statusReads"] = static_cast<double>(b.statusReads - a.statusReads) / t;
  state.counters["controlWrites"] = static_cast<double>(b.controlWrites - a.controlWrites) / t;
  state.counters["dataReads"] = static_cast<double>(b.dataReads - a.dataReads) / t;
  state.counters["dataWrites"] = static_cast<double>(b.dataWrites - a.dataWrites) / t;
}

void BM_ProgramAndVerify(benchmark::State& state, const char* part, sim::PortType port) {
  Rig rig(part, port);
  std::uint64_t transfers = 0, accesses = 0;
  sim::AccessCounts before{}, after{};
  for (auto _ : state) {
    state.PauseTiming();
    rig.programmer.part().EraseAll();
    const std::uint64_t t0 = rig.programmer.transfers(), a0 = rig.counting.accesses;
    const sim::AccessCounts c0 = rig.programmer.accessCounts();
    state.ResumeTiming();
    const bool ok = rig.ProgramAndVerify();
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError("the program-and-verify run did not succeed");
      break;
    }
    transfers += rig.programmer.transfers() - t0;
    accesses += rig.counting.accesses - a0;
    const sim::AccessCounts c1 = rig.programmer.accessCounts();
    after.statusReads += c1.statusReads - c0.statusReads;
    after.controlWrites += c1.controlWrites - c0.controlWrites;
    after.dataReads += c1.dataReads - c0.dataReads;
    after.dataWrites += c1.dataWrites - c0.dataWrites;
    state.ResumeTiming();
  }
  if (transfers > 0) Report(state, transfers, accesses, before, after);
}

void BM_BareExchanges(benchmark::State& state, const char* part, sim::PortType port) {
  Rig rig(part, port);
  const std::uint64_t t0 = rig.programmer.transfers(), a0 = rig.counting.accesses;
  const sim::AccessCounts c0 = rig.programmer.accessCounts();
  for (auto _ : state) rig.BareExchanges();
  Report(state, rig.programmer.transfers() - t0, rig.counting.accesses - a0, c0, rig.programmer.accessCounts());
}

void BM_SimulatorReplay(benchmark::State& state, const char* part, sim::PortType port) {
  // One real run, recorded from power-on.
  std::vector<Access> startUp, run;
  std::uint64_t transfers = 0;
  {
    Rig rig(part, port, &startUp);
    rig.counting.record = &run;
    const std::uint64_t t0 = rig.programmer.transfers();
    if (!rig.ProgramAndVerify()) {
      state.SkipWithError("the recorded run did not succeed");
      return;
    }
    transfers = rig.programmer.transfers() - t0;
  }
  std::uint64_t replayed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto programmer = std::make_unique<sim::SimulatedProgrammer>(sim::PartModel(*FindDeviceByName(part)), On(port));
    programmer->SetWireLogEnabled(false);
    PortIo& io = *programmer;
    auto play = [&io](const std::vector<Access>& accesses) {
      for (const Access& a : accesses) {
        switch (a.kind) {
          case Access::WriteData: io.WriteData(a.value); break;
          case Access::ReadData: benchmark::DoNotOptimize(io.ReadData()); break;
          case Access::ReadStatus: benchmark::DoNotOptimize(io.ReadStatus()); break;
          case Access::WriteControl: io.WriteControl(a.value); break;
          case Access::ReadControl: benchmark::DoNotOptimize(io.ReadControl()); break;
        }
      }
    };
    play(startUp);
    const std::uint64_t t0 = programmer->transfers();
    state.ResumeTiming();
    play(run);
    state.PauseTiming();
    replayed += programmer->transfers() - t0;
    programmer.reset();
    state.ResumeTiming();
  }
  if (replayed != transfers * static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError("the replay did not make the recorded transfers");
    return;
  }
  state.counters["transfers/run"] = static_cast<double>(transfers);
  state.counters["time/transfer"] =
      benchmark::Counter(static_cast<double>(replayed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["accesses/transfer"] = static_cast<double>(run.size()) / static_cast<double>(transfers);
}

// A port with nothing on its cable: the ERROR line reads 1 for ever.
class SilentPort final : public PortIo {
 public:
  void WriteData(std::uint8_t) override {}
  std::uint8_t ReadData() override { return 0xFF; }
  std::uint8_t ReadStatus() override { return 0x08; }
  void WriteControl(std::uint8_t) override {}
  std::uint8_t ReadControl() override { return 0x0C; }
};

void BM_ProbeWithoutProgrammer(benchmark::State& state) {
  SilentPort silent;
  CountingPort counting(silent);
  SteppingClock clock;
  std::uint64_t accesses = 0;
  for (auto _ : state) {
    LinkPort link;
    link.SetClock(clock);
    const std::uint64_t a0 = counting.accesses;
    if (SelectLpt1(link, counting) != PortSelection::CommunicationError) {
      state.SkipWithError("something answered the probe");
      return;
    }
    accesses += counting.accesses - a0;
  }
  state.counters["accesses/run"] = static_cast<double>(accesses) / static_cast<double>(state.iterations());
  state.counters["at 1ms/access"] = static_cast<double>(accesses) / static_cast<double>(state.iterations()) * 1e-3;
}
BENCHMARK(BM_ProbeWithoutProgrammer)->Unit(benchmark::kMillisecond);

constexpr auto kBi = sim::PortType::Bidirectional;
constexpr auto kStd = sim::PortType::Standard;

#define VORNIX_OPERATION_BENCHMARKS(fn)                                                    \
  BENCHMARK_CAPTURE(fn, 16C74_bidirectional, "16C74", kBi)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, 16C74_standard, "16C74", kStd)->Unit(benchmark::kMillisecond);     \
  BENCHMARK_CAPTURE(fn, 16C84_bidirectional, "16C84", kBi)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, 16C84_standard, "16C84", kStd)->Unit(benchmark::kMillisecond)

VORNIX_OPERATION_BENCHMARKS(BM_ProgramAndVerify);
VORNIX_OPERATION_BENCHMARKS(BM_BareExchanges);
VORNIX_OPERATION_BENCHMARKS(BM_SimulatorReplay);

}  // namespace
