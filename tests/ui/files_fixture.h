// The window with the program's own file commands, over a fresh directory
// that the file dialog opens in.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/file_commands.h"
#include "ui/file_dialog.h"
#include "ui_fixture.h"

namespace vornix::ui::testing {

// Word 0 := 0x2801, then the end record.
inline constexpr const char* kOneWordHex = ":020000000128D5\r\n:00000001FF\r\n";

class FilesTest : public UiTest {
 protected:
  FilesTest() {
    mf.InstallCommands(commands, files, commands);
    // With Remember Path on, the dialog opens where its list was last.
    window.fileDialog.lastDialogDirectory = root;
  }
  std::string Path(const std::string& relative) const { return filesTemp.Path(relative); }
  std::string Make(const std::string& relative, const std::string& contents) const {
    return filesTemp.Make(relative, contents);
  }
  std::string MakeDir(const std::string& relative) const { return filesTemp.MakeDir(relative); }
  static std::string Read(const std::string& path) { return vornix::testing::ReadFile(path); }
  static std::string Upper(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }
  // Sets a file's modification time to a local date and time.
  static void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  forms::Form* Active() { return program.app.ActiveForm(); }
  bool MessageShows(const std::string& text) { return forms::FindText(hb.Grid(), text).first >= 0; }
  template <class T>
  T* Find(const char* name) {
    return static_cast<T*>(Active()->Find(name));
  }

  vornix::testing::TempDir filesTemp{"files"};
  MainFileCommands files{mf};
  const std::string root = filesTemp.str();
};

}  // namespace vornix::ui::testing
