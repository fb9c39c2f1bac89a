// The ten most recent HEX files: the rules of the list and its file
// TOPFILES.INI (where it lives: file_locations.h). Pure functions over the rows and
// texts, and the two that read and write the file; the File menu's items
// are the window's (ui/file_commands.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"
#include "core/program_state.h"

namespace vornix {

inline constexpr std::size_t kRecentFileRows = 10;
using RecentFiles = std::array<RecentFile, kRecentFileRows>;

// The mark of an empty row as the file gives it back: an empty line with
// ".HEX" appended.
inline constexpr std::string_view kEmptyRecentPath = ".HEX";

// StripDrive: a drive letter and its colon ("C:") dropped from the front,
// then a colon left in front.
std::string StripDrive(std::string_view text);

// The short name of a path, as label49 and the menu show it: the last 12
// characters, in capitals, up to the first ".", after at most four "/".
// "/WORK/BLINK.HEX" gives "BLINK"; ".HEX" and "" give "".
std::string ShortFileName(std::string_view path);

// Whether a row is shown in the menu.
inline bool RecentRowUsed(const RecentFile& row) { return !row.recentName.empty(); }

// The rows the text of TOPFILES.INI gives: each line in its own case (it
// names one file of several that differ only in case), ".HEX" appended when
// it holds none in any case (so an empty line is an empty row), not
// trimmed; CR LF and LF both end a line. Lines after the tenth are not
// taken: the list has ten rows and the program only ever writes ten.
RecentFiles ParseRecentFiles(std::string_view text);

// The text written: ten lines ended by CR LF, an empty row as an empty line.
std::string FormatRecentFiles(const RecentFiles& rows);

// PushRecentFile: unless `fileName` is already one of the paths (exact text),
// it becomes row 0 and the others move down, row 9 dropping out. Returns
// whether the list changed.
bool PushRecentFile(RecentFiles& rows, std::string_view fileName);

// The most characters of a path the File menu shows: its 80 columns less
// the frame, the check-mark column, the blank at the right and "1: ".
inline constexpr std::size_t kShownPathColumns = 73;

// A path as the menu shows it: whole when it fits, else "..." and its end,
// which holds the file's name.
std::string ShownRecentPath(std::string_view path);

// The caption of menu item i: `prefix` (its access text "&1:" and so on)
// and a blank, then the path when `showPaths` (ShownRecentPath), else the
// short name with ".HEX" padded to 12 characters. Ampersands in the name
// are doubled so that the menu shows them.
std::string RecentMenuCaption(std::string_view prefix, const RecentFile& row, bool showPaths);

// Where TOPFILES.INI lives: in `startDirectory`, no separator doubled when
// that is the root.
std::string RecentFilesPath(std::string_view startDirectory);

// LoadRecentFiles: the rows of the file at `path` (found case-blind); all
// rows empty when there is no such file. Other failures (a file that cannot
// be read) come back as the error.
Result<RecentFiles, RunTimeError> LoadRecentFiles(std::string_view path);

// Start-up: finds the list (file_locations.h) and reads it into the state.
// A list that cannot be read is reported, and its file is then never
// overwritten.
Result<void, RunTimeError> LoadRecentFilesOf(ProgramState& state);

// Exit: writes the list where start-up found it (making the state directory
// when the list goes there), unless it could not be read.
Result<void, RunTimeError> SaveRecentFilesOf(const ProgramState& state);

// SaveRecentFiles: replaces the file at `path` (a file whose name matches
// case-blind is the one replaced) with the ten rows, never leaving it half
// written.
Result<void, RunTimeError> SaveRecentFiles(std::string_view path, const RecentFiles& rows);

}  // namespace vornix
