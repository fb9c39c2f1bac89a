#include "operations/compare_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "operations/run.h"

namespace vornix {

namespace {

int AreaSize(const Buffer& b, Memory memory) { return memory == Memory::Program ? b.programTop + 1 : b.eepromSize; }
std::uint16_t BufferValue(const Buffer& b, Memory memory, int a) {
  const auto i = static_cast<std::size_t>(a);
  return static_cast<std::uint16_t>(memory == Memory::Program ? b.program[i] : b.eeprom[i]);
}
std::uint16_t DeviceValue(const Buffer& b, Memory memory, int a) {
  const auto i = static_cast<std::size_t>(a);
  return static_cast<std::uint16_t>(memory == Memory::Program ? b.deviceProgram[i] : b.deviceEeprom[i]);
}

}  // namespace

std::string_view CompareHeading(Memory memory) {
  return memory == Memory::Program ? kCompareProgramHeading : kCompareEepromHeading;
}

int CompareOpeningMax(Memory memory) { return memory == Memory::Program ? 496 : 4; }

int CompareScrollMax(const Buffer& b, Memory memory, bool errorsOnly, int mismatchCount) {
  if (!errorsOnly) return memory == Memory::Program ? b.programTop - 15 : b.eepromSize - 16;
  const int max = mismatchCount % 15 != 0 ? mismatchCount - 16 : mismatchCount - 15;
  return std::max(max, 0);
}

int FillMismatchList(Buffer& b, Memory memory) {
  const int size = AreaSize(b, memory);
  std::int16_t* list = memory == Memory::Program ? b.programMismatch.data() : b.eepromMismatch.data();
  const std::int16_t sentinel = memory == Memory::Program ? kProgramSentinel : kEepromSentinel;
  std::fill(list, list + size, sentinel);
  int count = 0;
  for (int a = 0; a < size; ++a)
    if (BufferValue(b, memory, a) != DeviceValue(b, memory, a)) list[count++] = static_cast<std::int16_t>(a);
  return count;
}

std::string CompareLine(Memory memory, int address, std::uint16_t bufferValue, std::uint16_t deviceValue, bool marked) {
  std::string line = memory == Memory::Program
                         ? fmt::format(" {:04X}:    {:04X}    {:04X}", address, bufferValue, deviceValue)
                         : fmt::format(" {:04X}:     {:02X}      {:02X}", address, bufferValue, deviceValue);
  if (marked) line += kCompareMarker;
  return line;
}

std::array<std::string, kCompareLines> CompareLines(const Buffer& b, Memory memory, bool errorsOnly, int scrollValue) {
  std::array<std::string, kCompareLines> lines;
  const int size = AreaSize(b, memory);
  const std::int16_t* list = memory == Memory::Program ? b.programMismatch.data() : b.eepromMismatch.data();
  const std::int16_t sentinel = memory == Memory::Program ? kProgramSentinel : kEepromSentinel;
  for (int i = 0; i < kCompareLines; ++i) {
    const int n = scrollValue + i;
    if (n < 0 || n >= size) continue;
    int address = n;
    if (errorsOnly) {
      if (list[n] == sentinel) continue;
      address = list[n];
      if (address < 0 || address >= size) continue;
    }
    const std::uint16_t bv = BufferValue(b, memory, address);
    const std::uint16_t dv = DeviceValue(b, memory, address);
    lines[static_cast<std::size_t>(i)] = CompareLine(memory, address, bv, dv, errorsOnly || bv != dv);
  }
  return lines;
}

int BuildMismatchList(Session& s, Memory memory) {
  s.results.mismatchCount = FillMismatchList(s.buffer, memory);
  return s.results.mismatchCount;
}

namespace {
Outcome Compare(Session& s, Operator& op, Memory memory) {
  if (s.DemoMode) return DemoOutcome();
  return Guarded(s, op, [memory](Run& run) {
    Buffer& b = run.buffer();
    AreaDifference d;
    if (memory == Memory::Program) {
      run.Doing(Stage::ReadingProgram);
      std::vector<std::uint16_t> words;
      {
        ProgressScope progress(run, "READ");
        words = ReadProgramMemory(run.link(), run.programTop());
      }
      std::copy(words.begin(), words.end(), b.deviceProgram.begin());
      d = ProgramDifferences(b, words);
    } else {
      run.Doing(Stage::ReadingEeprom);
      std::vector<std::uint8_t> bytes;
      {
        ProgressScope progress(run, "READ");
        bytes = ReadDataEeprom(run.link(), run.eepromSize());
      }
      std::copy(bytes.begin(), bytes.end(), b.deviceEeprom.begin());
      d = EepromDifferences(b, bytes);
    }
    if (!d.words.empty()) run.Fail(std::move(d), AreaFailure::Verify);
  });
}
}  // namespace

std::string_view CompareStatus(const Outcome& outcome) {
  switch (outcome.ending) {
    case Ending::Success: return kCompareEqual;
    case Ending::Failed: return kCompareNotEqual;
    case Ending::DemoMode: return kCompareDemoMode;
    default: break;
  }
  return "";
}

Outcome CompareProgramMemory(Session& s, Operator& op) { return Compare(s, op, Memory::Program); }
Outcome CompareEeprom(Session& s, Operator& op) { return Compare(s, op, Memory::DataEeprom); }

}  // namespace vornix
