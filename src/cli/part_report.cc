/*
 * Renders the failed areas of an outcome as JSON. Both public functions pass over areas that list
 * no words and build each word with WordJson(), so the single first difference has the same form
 * as an entry of the verbose list.
 */
#include "cli/part_report.h"

namespace vornix::cli {

namespace {

Json WordJson(const AreaDifference& a, const WordDifference& w) {
  Json j = Json::MakeObject();
  j.Set("area", AreaName(a.area));
  j.Set("address", AddressText(w.address));
  j.Set("buffer", WordText(a, w.buffer));
  j.Set("part", WordText(a, w.part));
  return j;
}

}  // namespace

Json DifferencesJson(const Outcome& outcome, bool verbose) {
  Json out = Json::MakeArray();
  for (const AreaDifference& a : outcome.failed) {
    if (a.words.empty()) continue;
    Json j = Json::MakeObject();
    j.Set("area", AreaName(a.area));
    // The number of words listed for the area, not its size: 3 entries in a.words give 3, whatever
    // "compared" says.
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

// The first area that has words decides, so an empty entry ahead of it does not turn the result
// into null.
Json FirstDifferenceJson(const Outcome& outcome) {
  for (const AreaDifference& a : outcome.failed)
    if (!a.words.empty()) return WordJson(a, a.words.front());
  return Json();
}

}  // namespace vornix::cli
