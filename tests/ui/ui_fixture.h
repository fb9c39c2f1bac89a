// Shared fixture: the program's forms on the headless backend, started as
// vornix starts, with helpers to drive the main window's modal loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/headless_backend.h"
#include "forms/screen_text.h"
#include "recording_commands.h"
#include "support/temp_dir.h"
#include "ui/app.h"

namespace vornix::ui::testing {

namespace key = forms::key;
using forms::kAlt;
using forms::kCtrl;
using forms::kShift;

// The headless backend, with a look at every screen it is shown (what an
// operation repaints while it runs, say).
class WatchedBackend : public forms::HeadlessBackend {
 public:
  std::function<void(const forms::ScreenGrid&)> onPresent;
  void Present(const forms::ScreenGrid& grid, const forms::CursorState& cursor) override {
    HeadlessBackend::Present(grid, cursor);
    if (onPresent) onPresent(grid);
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    mf.InstallCommands(commands, commands, commands);
    // The recorded exit closes the window, as the program's own does.
    commands.actions["exitProgram"] = [this] { mf.form.Unload(); };
    program.StartUp();
    // Files the program writes (TOPFILES.INI at exit) go to a directory of
    // the test's own.
    state.startDirectory = startDirectory;
    commands.calls.clear();
    mf.form.Show();
  }
  WatchedBackend hb;
  VornixApp program{hb};
  MainWindow& mf = program.mf;
  DeviceDialog& de = program.de;
  ProgramState& state = program.state;
  Session& session = program.state.session;
  WindowState& window = program.mf.window;
  RecordingCommands commands;  // installed in place of the program's own
  vornix::testing::TempDir startTemp{"ui"};
  const std::string startDirectory = startTemp.str();  // a fresh directory, removed after the test

  // Runs MF modally: each step runs when the loop next waits with nothing
  // queued (it may queue input); after the last one the window is closed.
  // Returns whether the window was still open when the steps ran out.
  bool Drive(std::vector<std::function<void()>> steps) {
    // Steps left over when the window closed early must not run in a later loop.
    auto live = std::make_shared<bool>(true);
    for (auto& s : steps)
      hb.WhenIdle([live, s = std::move(s)] {
        if (*live) s();
      });
    bool stillOpen = false;
    hb.WhenIdle([this, live, &stillOpen] {
      if (!*live) return;
      stillOpen = mf.form.Shown();
      // Closed as such, without the program's exit (its question, the
      // power-down): tests of the exit drive it themselves.
      if (stillOpen) mf.form.Unload();
    });
    program.Run();
    *live = false;
    return stillOpen;
  }
  // The key of every device command on the main window: F5 program, F6
  // verify, F7 blank check, F8 read; Alt+F5/F6/F8 the configuration bits;
  // Ctrl+O/Y/E the ID only.
  static std::vector<std::pair<int, int>> DeviceCommandKeys() {
    return {{key::F5, 0},    {key::F6, 0},    {key::F7, 0}, {key::F8, 0}, {key::F5, kAlt},
            {key::F6, kAlt}, {key::F8, kAlt}, {'O', kCtrl}, {'Y', kCtrl}, {'E', kCtrl}};
  }
  // Presses keys in the running window (one step).
  static std::function<void()> Keys(forms::HeadlessBackend& b, std::vector<std::pair<int, int>> keys) {
    return [&b, keys] {
      for (auto [k, s] : keys) b.PressKey(k, s);
    };
  }

  std::string Line(int row, int col = 0, int width = forms::kScreenCols) {
    return forms::ScreenLine(hb.Grid(), row, col, width);
  }
  std::string Colour(int row, int col) { return forms::ColourAt(hb.Grid(), row, col); }
  std::string Dump() { return forms::ScreenDump(hb.Grid()); }
  void Draw() { program.app.Refresh(); }
  // Screen cell of a control's top-left corner.
  static std::pair<int, int> At(const forms::Control& c) {
    const forms::Rect r = c.ScreenRect();
    return {r.row, r.col};
  }
  void ClickOn(const forms::Control& c, int dRow = 0, int dCol = 0) {
    auto [r, col] = At(c);
    hb.Click(r + dRow, col + dCol);
  }
  forms::Control* Focused() { return mf.form.ActiveControl(); }
};

}  // namespace vornix::ui::testing
