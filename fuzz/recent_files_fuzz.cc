// The recent-files list: any TOPFILES.INI text reads without a crash, a leak
// or undefined behaviour; what it gives, written and read again, gives the
// same rows (an exit and the next start keep the list); and every row's menu
// caption fits the File menu.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/recent_files.h"
#include "fuzz/fuzz_input.h"

namespace {

// The empty text and ".HEX" both mark an empty row.
std::string Path(const vornix::RecentFile& row) {
  return row.recentPath == vornix::kEmptyRecentPath ? std::string() : row.recentPath;
}

std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vornix::fuzz::Check;
  const vornix::RecentFiles rows = vornix::ParseRecentFiles(vornix::fuzz::AsText(data, size));
  const std::string text = vornix::FormatRecentFiles(rows);
  const vornix::RecentFiles again = vornix::ParseRecentFiles(text);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Check(Path(again[i]) == Path(rows[i]), "a row reads back as it was written");
    Check(again[i].recentName == rows[i].recentName, "a row's short name reads back");
    Check(Characters(vornix::ShownRecentPath(rows[i].recentPath)) <= vornix::kShownPathColumns,
          "a path shown in the File menu fits it");
    (void)vornix::RecentMenuCaption("&1:", rows[i], true);
  }
  Check(vornix::FormatRecentFiles(again) == text, "the text written is the same the second time");
  return 0;
}
