// The file dialog MB, one form for Open and Save As: drive, directory and
// file lists wired together, the name box with its rejected characters, the
// highlighted file's size, date and time, and Accept, which completes the
// name to a full path ending in ".HEX".
//
// On Linux a "drive" is / or a mount point, "a path with a drive" is an
// absolute path and "/" separates directories; typed paths are found
// case-blind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "ui/window_state.h"

namespace vornix::ui {

class MainWindow;

// The information labels' texts: "1,234", "Mar 07, 1995", " 2:05 PM".
std::string FileSizeText(std::uint64_t size);
std::string FileDateText(int year, int month, int day);
std::string FileTimeText(int hour, int minute);

// Characters the name box refuses with the low tone.
bool RejectedNameCharacter(int ch);

// What Accept makes of the name, after the directory list has moved.
struct AcceptDecision {
  enum class Kind : std::uint8_t {
    Stop,             // nothing happens (an empty name, a pattern)
    IllegalFilename,  // a blank in the name
    MoveLists,        // a directory, or an absolute path without ".HEX": the lists go there
    Accept,           // the file, as a full path in capitals ending in ".HEX"
  };
  Kind kind = Kind::Stop;
  std::string path;  // MoveLists: the directory as typed; Accept: the file
  bool operator==(const AcceptDecision&) const = default;
};

// `isDirectory` tells whether a path names a directory (found case-blind):
// a typed name of one, absolute or within the directory shown, moves the
// lists there.
AcceptDecision DecideAccept(std::string_view nameBox, NameSource source, std::string_view directory,
                            std::string_view highlightedFile, std::string_view hexFileName,
                            const std::function<bool(const std::string&)>& isDirectory = {});

class FileDialog {
 public:
  // The window's state gives the mode, Remember Path and the last directory.
  explicit FileDialog(MainWindow& mainWindow);
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // Loads MB and shows it modally. True when a file was accepted:
  // hexFileName then names it and the dialog is unloaded.
  bool Run();

  MainWindow& mf;
  forms::Form form;  // MB
  forms::Label *Label1, *Label4, *Label2, *Label3, *Label6;
  forms::TextBox* Text1;
  forms::CommandButton *Command1, *Command2;
  forms::FileListBox* File1;
  forms::DirListBox* Dir1;
  forms::DriveListBox* Drive1;
  forms::CheckBox* Check1;
  forms::Label *lblFilename, *lblFileSize, *lblFileDate, *lblFileTime;

  void FileInformation();
  void Accept();

 private:
  FileDialogState& state() const;
  void ClearInformation();
  // The directory list to `path` (found case-blind), which raises its change.
  Result<void, RunTimeError> MoveLists(std::string_view path);
  bool accepted_ = false;
};

}  // namespace vornix::ui
