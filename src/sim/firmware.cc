#include "sim/firmware.h"

namespace vornix::sim {

namespace {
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
constexpr int kIdPairs = 7;  // four ID words, three reserved words
}  // namespace

Firmware::Firmware(PartModel& part, std::uint16_t serialNumber, std::uint8_t iterations)
    : part_(part), serial_(serialNumber), iterations_(iterations) {}

void Firmware::Reset() {
  step_ = Step::Idle;
  byteWide_ = false;
  answers_.clear();
  next_ = 0;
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

std::optional<Family> Firmware::ClassAlgorithm(std::uint8_t second) const {
  if (class1_ == 100 && second == 1) return Family::Eeprom;
  if (class1_ == 1 && second == 0) return Family::Eprom;
  return std::nullopt;
}

void Firmware::StartCommand(std::uint8_t code) {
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
    case kReadSerial: AnswerOne(serial_); break;
    default: break;  // unknown: taken and ignored
  }
}

void Firmware::TakePair(std::uint8_t lo, std::uint8_t hi) {
  switch (step_) {
    case Step::Idle: StartCommand(lo); return;
    case Step::PoweredDown: return;

    case Step::ReadProgramCount: {
      std::vector<std::uint16_t> w(static_cast<std::size_t>(lo) * kProgramBlock);
      for (std::size_t a = 0; a < w.size(); ++a) w[a] = part_.ReadProgram(static_cast<int>(a));
      Answer(std::move(w));
      return;
    }
    case Step::BlankCheckCount: {
      bool blank = true;
      for (int a = 0; a < lo * kProgramBlock && blank; ++a) blank = part_.ReadProgram(a) == kErasedCell;
      AnswerOne(blank ? kStatusBlank : kStatusFailed);
      return;
    }

    case Step::WriteProgramCount:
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
      algorithm_ = ClassAlgorithm(lo);
      step_ = Step::WriteProgramData;
      if (remaining_ == 0) Answer({0, iterations_});
      return;
    case Step::WriteProgramData: {
      const auto word = static_cast<std::uint16_t>(lo | (hi << 8));
      if (!part_.ProgramWord(address_, word, algorithm_)) failed_ = true;
      ++address_;
      if (--remaining_ == 0) Answer({std::uint16_t{failed_ ? kStatusFailed : std::uint8_t{0}}, iterations_});
      return;
    }

    case Step::ReadEepromCount: {
      std::vector<std::uint16_t> w(static_cast<std::size_t>(lo) * kEepromBlock);
      for (std::size_t a = 0; a < w.size(); ++a) w[a] = part_.ReadEeprom(static_cast<int>(a));
      Answer(std::move(w));
      return;
    }
    case Step::WriteEepromCount:
      remaining_ = lo * kEepromBlock;
      address_ = 0;
      failed_ = false;
      step_ = Step::WriteEepromMagic;
      return;
    case Step::WriteEepromMagic:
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
      algorithm_ = ClassAlgorithm(lo);
      step_ = Step::WriteConfigPair;
      return;
    case Step::WriteConfigPair: {
      const auto word = static_cast<std::uint16_t>(lo | (hi << 8));
      AnswerOne(part_.ProgramConfig(word, algorithm_) ? 0 : kStatusFailed);
      return;
    }

    case Step::WriteIdClass1:
      class1_ = lo;
      step_ = Step::WriteIdClass2;
      return;
    case Step::WriteIdClass2:
      algorithm_ = ClassAlgorithm(lo);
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

    case Step::EraseParams:
      if (part_.device().family == Family::Eeprom && hi == 7) {
        if (lo == 2) part_.EraseProgram();
        if (lo == 3) part_.EraseEeprom();
      }
      step_ = Step::Idle;
      return;
    case Step::BidirectionalOption:
      statusOption_ = lo;
      byteWide_ = true;
      step_ = Step::Idle;
      return;
    case Step::PowerDownOption:
      statusOption_ = lo;
      step_ = Step::PoweredDown;
      return;
  }
}

}  // namespace vornix::sim
