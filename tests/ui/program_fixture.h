// Shared fixture: the whole program started as vornix starts (start-up with
// its forms, then the main window) on the headless backend, in a temporary
// start directory, with the simulated programmer or a port table of the
// test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/port_source.h"
#include "core/program_options.h"
#include "forms/headless_backend.h"
#include "forms/screen_text.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/port_info_dialog.h"

namespace vornix::ui::testing {

namespace key = forms::key;
using forms::kAlt;
using forms::kCtrl;

// Opening a port would touch its registers.
class NoPortMayOpen final : public PortOpener {
 public:
  std::unique_ptr<PortIo> Open(int lpt, std::uint16_t, std::string*) override {
    ADD_FAILURE() << "LPT" << lpt << " opened";
    return nullptr;
  }
};

// A port that exists in the table but cannot be opened, with its reason.
class RefusingOpener final : public PortOpener {
 public:
  std::unique_ptr<PortIo> Open(int, std::uint16_t, std::string* whyNot) override {
    if (whyNot) *whyNot = "No permission to open /dev/parport0 (LPT1): the user needs read and write access to it.";
    return nullptr;
  }
};

class ProgramTest : public vornix::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // When the main window first shows, the test's checks run; then it
    // closes, unless the test drives it on (closeMainWindow false).
    program.mf.form.onActivate = [this] {
      program.mf.form.onActivate = nullptr;
      hb.WhenIdle([this] {
        mainWindowShown = true;
        if (onMainWindow) onMainWindow();
        if (closeMainWindow) program.mf.form.Unload();
      });
    };
  }

  // Start-up on the simulated machine with these options.
  int Run(const std::string& simulate, const std::string& commandLine) {
    auto built = PortSource::Build(ParseProgramOptions({"--simulate=" + simulate}).value());
    if (!built.ok()) {
      ADD_FAILURE() << built.error();
      return -1;
    }
    source = std::move(built).value();
    return Run(commandLine, source->table(), source->opener());
  }
  int Run(const std::string& commandLine, const PortTable& ports, PortOpener& opener) {
    StartUpInput input;
    input.commandLine = commandLine;
    input.currentDirectory = root;
    // The program's own files stay in the test's directory.
    input.userDirectories = {root, root};
    input.ports = ports;
    input.opener = &opener;
    return program.StartUp(input);
  }
  // Runs `fn` the next time the program waits for input.
  void Then(std::function<void()> fn) { hb.WhenIdle(std::move(fn)); }

  // Opens LI from the main window and checks it shows these texts.
  void ExpectPortInformation(std::vector<std::string> texts) {
    Then([this, texts] {
      EXPECT_EQ(Active(), "LI");
      EXPECT_TRUE(Shows(" Parallel Port Information "));
      for (const std::string& t : texts) EXPECT_TRUE(Shows(t)) << t << "\n" << Dump();
      hb.PressKey(key::Enter);
    });
    ShowPortInformation(program.app, program.state);
    EXPECT_EQ(Active(), "MF") << "OK closed LI";
  }

  std::string Active() const { return program.app.ActiveForm() ? program.app.ActiveForm()->Name() : ""; }
  bool Shows(const std::string& text) const { return forms::FindText(hb.Grid(), text).first >= 0; }
  std::string Dump() const { return forms::ScreenDump(hb.Grid()); }
  bool ScreenBlank() const {
    for (int r = 0; r < forms::kScreenRows; ++r)
      for (int c = 0; c < forms::kScreenCols; ++c) {
        const forms::Cell& cell = hb.Grid().at(r, c);
        if (cell.ch != U' ' || cell.fg != 7 || cell.bg != 0) return false;
      }
    return true;
  }

  forms::HeadlessBackend hb;
  VornixApp program{hb};
  std::unique_ptr<PortSource> source;
  std::function<void()> onMainWindow;
  bool closeMainWindow = true;
  bool mainWindowShown = false;
};

}  // namespace vornix::ui::testing
