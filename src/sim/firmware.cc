#include "sim/firmware.h"

#include <fmt/format.h>

namespace vornix::sim {

namespace {
// The firmware's own table (see the header: deliberately not the host's).
constexpr std::uint8_t kReadProgram = 0x05;
constexpr std::uint8_t kBlankCheck = 0x06;
constexpr std::uint8_t kWriteProgram = 0x07;
constexpr std::uint8_t kReadConfigArea = 0x08;
constexpr std::uint8_t kReadDataEeprom = 0x09;
constexpr std::uint8_t kWriteDataEeprom = 0x0A;
constexpr std::uint8_t kWriteConfigWord = 0x0B;
constexpr std::uint8_t kUnprotect = 0x0F;
constexpr std::uint8_t kWriteId = 0x10;
constexpr std::uint8_t kEraseStep = 0x12;
constexpr std::uint8_t kSelectBidirectional = 0x9A;
constexpr std::uint8_t kPowerDown = 0xAA;
constexpr std::uint8_t kReadSerial = 0xDC;

constexpr int kProgramBlock = 256;
constexpr int kEepromBlock = 64;
constexpr int kMaxProgramBlocks = 16;  // the largest part, 4K words
constexpr int kIdPairs = 7;            // four ID words, three reserved words

constexpr std::uint8_t kEepromMarker = 100;
constexpr std::uint8_t kOptionStatusOn = 0x5A;
constexpr std::uint8_t kOptionStatusOff = 0xA5;
constexpr std::uint8_t kAreaProgram = 2;
constexpr std::uint8_t kAreaData = 3;
constexpr std::uint8_t kStepFirst = 1;
constexpr std::uint8_t kStepLast = 7;
}  // namespace

Firmware::Firmware(PartModel& part, const FirmwareSettings& settings, Violations* violations)
    : part_(part), settings_(settings), violations_(violations) {}

void Firmware::Reset() {
  step_ = Step::Idle;
  byteWide_ = false;
  answers_.clear();
  next_ = 0;
  eraseArmed_.reset();
}

void Firmware::Violation(std::string text) {
  if (violations_ != nullptr) violations_->Record(std::move(text));
}

void Firmware::Answer(std::vector<std::uint16_t> words) {
  answers_ = std::move(words);
  next_ = 0;
  step_ = Step::Idle;
}

void Firmware::AnswerTaken() {
  if (next_ < answers_.size()) ++next_;
  if (next_ >= answers_.size()) {
    answers_.clear();
    next_ = 0;
  }
}

std::optional<Family> Firmware::ClassAlgorithm(const char* command, std::uint8_t second) {
  if (class1_ == 100 && second == 1) return Family::Eeprom;
  if (class1_ == 1 && second == 0) return Family::Eprom;
  Violation(fmt::format("{}: class pair {}, {} (expected 100, 1 or 1, 0)", command, class1_, second));
  return std::nullopt;
}

void Firmware::CheckReadCount(const char* command, std::uint8_t count) {
  if (count != 2 && count != 4 && count != 8 && count != 16)
    Violation(fmt::format("{}: block count {} (expected 2, 4, 8 or 16)", command, count));
}

void Firmware::CheckEepromCount(const char* command, std::uint8_t count) {
  if (count != 1) Violation(fmt::format("{}: block count {} (expected 1)", command, count));
}

void Firmware::CheckStatusOption(const char* command, std::uint8_t option) {
  if (option != kOptionStatusOn && option != kOptionStatusOff)
    Violation(fmt::format("{}: status option 0x{:02X} (expected 0x5A or 0xA5)", command, option));
}

void Firmware::StartCommand(std::uint8_t code) {
  if (eraseArmed_ && code != kEraseStep) {
    Violation(fmt::format("EraseStep: step 1 of area {} not followed by its step 7", *eraseArmed_));
    eraseArmed_.reset();
  }
  switch (code) {
    case kReadProgram: step_ = Step::ReadProgramCount; break;
    case kBlankCheck: step_ = Step::BlankCheckCount; break;
    case kWriteProgram: step_ = Step::WriteProgramCount; break;
    case kReadConfigArea: {
      std::vector<std::uint16_t> w;
      for (int k = 0; k < 4; ++k) w.push_back(part_.ReadId(k));
      for (int k = 0; k < 3; ++k) w.push_back(part_.ReadReserved(k));
      w.push_back(part_.ReadConfig());
      Answer(std::move(w));
      break;
    }
    case kReadDataEeprom: step_ = Step::ReadEepromCount; break;
    case kWriteDataEeprom: step_ = Step::WriteEepromCount; break;
    case kWriteConfigWord: step_ = Step::WriteConfigClass1; break;
    case kUnprotect:
      if (part_.device().family == Family::Eeprom) part_.EraseAll();
      break;
    case kWriteId: step_ = Step::WriteIdClass1; break;
    case kEraseStep: step_ = Step::EraseParams; break;
    case kSelectBidirectional: step_ = Step::BidirectionalOption; break;
    case kPowerDown: step_ = Step::PowerDownOption; break;
    case kReadSerial: AnswerOne(settings_.serialNumber); break;
    default: break;  // unknown: taken and ignored
  }
}

void Firmware::TakeEraseStep(std::uint8_t area, std::uint8_t step) {
  step_ = Step::Idle;
  if (area != kAreaProgram && area != kAreaData) {
    Violation(fmt::format("EraseStep: area {} (expected 2 or 3)", area));
    eraseArmed_.reset();
    return;
  }
  if (step == kStepFirst) {
    if (eraseArmed_) Violation(fmt::format("EraseStep: step 1 of area {} not followed by its step 7", *eraseArmed_));
    eraseArmed_ = area;
    return;
  }
  if (step != kStepLast) {
    Violation(fmt::format("EraseStep: step {} for area {} (expected 1, then 7)", step, area));
    eraseArmed_.reset();
    return;
  }
  if (eraseArmed_ != area) Violation(fmt::format("EraseStep: step 7 of area {} without its step 1 just before", area));
  eraseArmed_.reset();
  if (part_.device().family == Family::Eeprom) {
    if (area == kAreaProgram) part_.EraseProgram();
    if (area == kAreaData) part_.EraseEeprom();
  }
}

void Firmware::TakePair(std::uint8_t lo, std::uint8_t hi) {
  switch (step_) {
    case Step::Idle: StartCommand(lo); return;
    case Step::PoweredDown: return;

    case Step::ReadProgramCount: {
      CheckReadCount("ReadProgram", lo);
      std::vector<std::uint16_t> w(static_cast<std::size_t>(lo) * kProgramBlock);
      for (std::size_t a = 0; a < w.size(); ++a) w[a] = part_.ReadProgram(static_cast<int>(a));
      Answer(std::move(w));
      return;
    }
    case Step::BlankCheckCount: {
      CheckReadCount("BlankCheckProgram", lo);
      bool blank = true;
      for (int a = 0; a < lo * kProgramBlock && blank; ++a) blank = part_.ReadProgram(a) == kErasedCell;
      AnswerOne(blank ? kStatusBlank : kStatusFailed);
      return;
    }

    case Step::WriteProgramCount:
      if (lo < 1 || lo > kMaxProgramBlocks)
        Violation(fmt::format("WriteProgram: block count {} (expected 1 to 16)", lo));
      remaining_ = lo * kProgramBlock;
      address_ = 0;
      failed_ = false;
      step_ = Step::WriteProgramClass1;
      return;
    case Step::WriteProgramClass1:
      class1_ = lo;
      step_ = Step::WriteProgramClass2;
      return;
    case Step::WriteProgramClass2:
      algorithm_ = ClassAlgorithm("WriteProgram", lo);
      step_ = Step::WriteProgramData;
      if (remaining_ == 0) Answer({0, settings_.iterations});
      return;
    case Step::WriteProgramData: {
      const auto word = static_cast<std::uint16_t>(lo | (hi << 8));
      if (!part_.ProgramWord(address_, word, algorithm_)) failed_ = true;
      ++address_;
      if (--remaining_ == 0) {
        const bool fails = failed_ || settings_.programStatus236;
        Answer({std::uint16_t{fails ? kStatusFailed : std::uint8_t{0}}, settings_.iterations});
      }
      return;
    }

    case Step::ReadEepromCount: {
      CheckEepromCount("ReadDataEeprom", lo);
      std::vector<std::uint16_t> w(static_cast<std::size_t>(lo) * kEepromBlock);
      for (std::size_t a = 0; a < w.size(); ++a) w[a] = part_.ReadEeprom(static_cast<int>(a));
      Answer(std::move(w));
      return;
    }
    case Step::WriteEepromCount:
      CheckEepromCount("WriteDataEeprom", lo);
      remaining_ = lo * kEepromBlock;
      address_ = 0;
      failed_ = false;
      step_ = Step::WriteEepromMagic;
      return;
    case Step::WriteEepromMagic:
      if (lo != kEepromMarker)
        Violation(fmt::format("WriteDataEeprom: {} after the block count (expected the marker 100)", lo));
      step_ = Step::WriteEepromData;
      if (remaining_ == 0) AnswerOne(0);
      return;
    case Step::WriteEepromData:
      if (!part_.ProgramEeprom(address_, lo) || part_.ReadEeprom(address_) != lo) failed_ = true;
      ++address_;
      if (--remaining_ == 0) AnswerOne(failed_ ? kStatusFailed : 0);
      return;

    case Step::WriteConfigClass1:
      class1_ = lo;
      step_ = Step::WriteConfigClass2;
      return;
    case Step::WriteConfigClass2:
      algorithm_ = ClassAlgorithm("WriteConfigWord", lo);
      step_ = Step::WriteConfigPair;
      return;
    case Step::WriteConfigPair: {
      const auto word = static_cast<std::uint16_t>(lo | (hi << 8));
      const bool ok = part_.ProgramConfig(word, algorithm_);
      AnswerOne(ok && !settings_.configStatus236 ? 0 : kStatusFailed);
      return;
    }

    case Step::WriteIdClass1:
      class1_ = lo;
      step_ = Step::WriteIdClass2;
      return;
    case Step::WriteIdClass2:
      algorithm_ = ClassAlgorithm("WriteIdLocations", lo);
      remaining_ = kIdPairs;
      failed_ = false;
      step_ = Step::WriteIdData;
      return;
    case Step::WriteIdData: {
      const int k = kIdPairs - remaining_;
      if (k < 4) {
        const auto word = static_cast<std::uint16_t>(lo | (hi << 8));
        if (!part_.ProgramId(k, word, algorithm_)) failed_ = true;
      }
      // The reserved words are test memory: their pairs are taken and not programmed.
      if (--remaining_ == 0) AnswerOne(failed_ ? kStatusFailed : 0);
      return;
    }

    case Step::EraseParams: TakeEraseStep(lo, hi); return;
    case Step::BidirectionalOption:
      CheckStatusOption("SelectBidirectional", lo);
      statusOption_ = lo;
      byteWide_ = true;
      step_ = Step::Idle;
      return;
    case Step::PowerDownOption:
      CheckStatusOption("PowerDown", lo);
      statusOption_ = lo;
      step_ = Step::PoweredDown;
      return;
  }
}

}  // namespace vornix::sim
