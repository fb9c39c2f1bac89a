/*
 * Keeps the list of recent HEX files, from its text on disk to rows in the program state and menu
 * captions, and back to disk at exit. LoadRecentFilesOf has to run before SaveRecentFilesOf: it
 * records in the state where the list lives and whether it could be read, and the save goes by
 * both. An empty row has the path "" when no line filled it, or ".HEX" when an empty line did;
 * both give an empty short name and are written as an empty line.
 */
#include "core/recent_files.h"

#include <cerrno>

#include "base/ascii.h"
#include "core/start_directory.h"
#include "platform/files.h"
#include "platform/input_file.h"

namespace vornix {
namespace {

// Byte offset where the last `count` characters of UTF-8 text begin, so that
// a name is never cut inside a character.
std::size_t LastCharacters(std::string_view s, std::size_t count) {
  // Steps back over continuation bytes (10xxxxxx) to the byte that starts a character. Text with
  // fewer than `count` characters gives 0, the whole text.
  std::size_t pos = s.size();
  while (pos > 0 && count > 0) {
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    --count;
  }
  return pos;
}

std::string FirstCharacters(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  while (pos < s.size() && count > 0) {
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
    --count;
  }
  return std::string(s.substr(0, pos));
}

std::string DoubleAmpersands(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

std::string StripDrive(std::string_view text) {
  std::string s(text);
  // find gives the first colon, so only one in the second place counts as a drive's: "C:LED" gives
  // "LED", "AB:C" stays.
  if (s.find(':') == 1) s.erase(0, 2);
  if (s.find(':') == 0) s.erase(0, 1);
  return s;
}

std::string ShortFileName(std::string_view path) {
  // The cut to 12 characters comes first: "/WORK/BLINK.HEX" becomes "RK/BLINK.HEX", then
  // "RK/BLINK", then "BLINK". A long name loses its front, LONGFILENAME.HEX giving "FILENAME".
  std::string s = AsciiUpper(path.substr(LastCharacters(path, 12)));
  if (const auto dot = s.find('.'); dot != std::string::npos) s.erase(dot);
  for (int i = 0; i < 4; ++i)
    if (const auto slash = s.find('/'); slash != std::string::npos) s.erase(0, slash + 1);
  return StripDrive(s);
}

RecentFiles ParseRecentFiles(std::string_view text) {
  RecentFiles rows;
  std::size_t n = 0, pos = 0;
  while (pos < text.size() && n < kRecentFileRows) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The path keeps its case: it names the file that was loaded or saved.
    std::string path(line);
    if (AsciiUpper(path).find(".HEX") == std::string::npos) path += ".HEX";
    rows[n++].recentPath = std::move(path);
    // For a last line without a line end this goes one past the text, which ends the loop.
    pos = end + 1;
  }
  for (RecentFile& row : rows) row.recentName = ShortFileName(row.recentPath);
  return rows;
}

std::string FormatRecentFiles(const RecentFiles& rows) {
  std::string out;
  for (const RecentFile& row : rows) {
    if (row.recentPath != kEmptyRecentPath) out += row.recentPath;
    out += "\r\n";
  }
  return out;
}

bool PushRecentFile(RecentFiles& rows, std::string_view fileName) {
  for (const RecentFile& row : rows)
    if (row.recentPath == fileName) return false;
  // Moves from the bottom up, so each row is copied before it is overwritten.
  for (std::size_t i = kRecentFileRows - 1; i > 0; --i) rows[i] = rows[i - 1];
  rows[0].recentPath = std::string(fileName);
  rows[0].recentName = ShortFileName(fileName);
  return true;
}

std::string ShownRecentPath(std::string_view path) {
  std::size_t characters = 0;
  // Counts characters by skipping continuation bytes. With the limit of 73, a path of 80
  // characters is shown as "..." and its last 70.
  for (unsigned char c : path) characters += (c & 0xC0) != 0x80;
  if (characters <= kShownPathColumns) return std::string(path);
  return "..." + std::string(path.substr(LastCharacters(path, kShownPathColumns - 3)));
}

std::string RecentMenuCaption(std::string_view prefix, const RecentFile& row, bool showPaths) {
  // Seven blanks are enough to fill 12 characters even for a one-letter name (1 + 4 + 7).
  // Ampersands are doubled after the cut, so the added ones do not use up its width.
  const std::string text =
      showPaths ? ShownRecentPath(row.recentPath) : FirstCharacters(row.recentName + ".HEX" + std::string(7, ' '), 12);
  return FirstCharacters(prefix, 3) + " " + DoubleAmpersands(text);
}

std::string RecentFilesPath(std::string_view startDirectory) {
  std::string dir(startDirectory);
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/TOPFILES.INI";
}

Result<RecentFiles, RunTimeError> LoadRecentFiles(std::string_view path) {
  const auto found = ResolveCaseBlind(path);
  if (!found.ok()) {
    // No file yet (or not even its directory): an empty list, as on a first run.
    if (found.error().number == runtime_error::kFileNotFound || found.error().number == runtime_error::kPathNotFound)
      return RecentFiles{};
    return Fail(found.error());
  }
  // Only a regular file, opened without blocking: a FIFO of that name must
  // not hold the start on a blank screen.
  auto text = ReadRegularFile(*found);
  if (!text) return Fail(text.error());
  return ParseRecentFiles(*text);
}

Result<void, RunTimeError> LoadRecentFilesOf(ProgramState& state) {
  state.recentFilesFile = LocateRecentFiles(state.startDirectory, state.userDirectories);
  // Cleared first, so that a repeated load is not bound by an earlier failure.
  state.recentFilesUnreadable = false;
  if (state.recentFilesFile.empty()) return Ok();
  auto rows = LoadRecentFiles(state.recentFilesFile);
  if (!rows) {
    // The path stays in the state, but this flag makes SaveRecentFilesOf return without writing.
    state.recentFilesUnreadable = true;
    return Fail(NamingFile(rows.error(), state.recentFilesFile));
  }
  state.recentFiles = *rows;
  return Ok();
}

Result<void, RunTimeError> SaveRecentFilesOf(const ProgramState& state) {
  if (state.recentFilesUnreadable || state.recentFilesFile.empty()) return Ok();
  const std::string& dir = state.userDirectories.state;
  // The directory is made only when the list lives in it, and before SaveRecentFiles looks for its
  // target there.
  if (!dir.empty() && state.recentFilesFile == JoinStartDirectory(dir, kRecentFilesName))
    if (auto made = MakeUserDirectory(dir); !made) return Fail(NamingFile(made.error(), dir));
  auto saved = SaveRecentFiles(state.recentFilesFile, state.recentFiles);
  if (!saved) return Fail(NamingFile(saved.error(), state.recentFilesFile));
  return saved;
}

Result<void, RunTimeError> SaveRecentFiles(std::string_view path, const RecentFiles& rows) {
  const auto target = ResolveForSaving(path);
  if (!target.ok()) return Fail(target.error());
  return ReplaceFileContents(*target, FormatRecentFiles(rows));
}

}  // namespace vornix
