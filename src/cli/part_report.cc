#include "cli/part_report.h"

#include "link/commands.h"

namespace vornix::cli {

namespace {

// Shows the progress of the link's long exchanges on a slot while it lives.
class ProgressTap {
 public:
  ProgressTap(LinkPort& link, Console& console, int slot, std::string stage)
      : link_(link), saved_(std::move(link.onProgress)) {
    link.onProgress = [&console, slot, stage = std::move(stage)](int done, int total) {
      console.Progress(slot, stage, done, total);
    };
  }
  ~ProgressTap() { link_.onProgress = std::move(saved_); }
  ProgressTap(const ProgressTap&) = delete;
  ProgressTap& operator=(const ProgressTap&) = delete;

 private:
  LinkPort& link_;
  std::function<void(int, int)> saved_;
};

Json WordJson(const AreaDifference& a, const WordDifference& w) {
  Json j = Json::MakeObject();
  j.Set("area", a.area);
  j.Set("address", AddressText(a, w.address));
  j.Set("buffer", WordText(a, w.buffer));
  j.Set("part", WordText(a, w.part));
  return j;
}

}  // namespace

PartImage ReadPartImage(Session& session, Console& console, int slot, bool program, bool config, bool eeprom) {
  PartImage image;
  ProgressTap tap(session.link, console, slot, "READ");
  if (program) image.program = ReadProgramMemory(session.link, session.buffer.programTop);
  if (config) image.config = ReadConfigurationMemory(session.link);
  if (eeprom && HasDataEeprom(session.CurrentDevice()))
    image.eeprom = ReadDataEeprom(session.link, session.buffer.eepromSize);
  return image;
}

Json DifferencesJson(const std::vector<AreaDifference>& areas, bool verbose) {
  Json out = Json::MakeArray();
  for (const AreaDifference& a : areas) {
    Json j = Json::MakeObject();
    j.Set("area", a.area);
    j.Set("words", static_cast<int>(a.words.size()));
    j.Set("compared", a.compared);
    j.Set("bits_to_rise", a.bitsToRise);
    j.Set("bits_to_fall", a.bitsToFall);
    if (verbose) {
      Json words = Json::MakeArray();
      for (const WordDifference& w : a.words) words.Push(WordJson(a, w));
      j.Set("differences", std::move(words));
    }
    out.Push(std::move(j));
  }
  return out;
}

Json FirstDifferenceJson(const std::vector<AreaDifference>& areas) {
  for (const AreaDifference& a : areas)
    if (!a.words.empty()) return WordJson(a, a.words.front());
  return Json();
}

}  // namespace vornix::cli
