#include "ui/start_up_screen.h"

#include "hexio/hex_files.h"
#include "platform/files.h"
#include "ui/communication_error_form.h"
#include "ui/device_dialog.h"
#include "ui/main_window.h"
#include "ui/no_ports_form.h"
#include "ui/non_existent_port_form.h"
#include "ui/plain_screen.h"
#include "ui/run_time_error.h"
#include "ui/splash_form.h"

namespace vornix::ui {

WindowStartUp::WindowStartUp(MainWindow& mf, DeviceDialog& de) : mf_(mf), de_(de) {}

void WindowStartUp::LoadForms() {
  de_.form.Load();
  mf_.form.Load();
}

void WindowStartUp::ClearScreen() { ui::ClearScreen(mf_.app); }

void WindowStartUp::Beep() { mf_.app.Beep(); }

bool WindowStartUp::NoPortsForm() { return ShowNoPortsForm(mf_.app); }

void WindowStartUp::IllegalFileName() { PrintAndPause(mf_.app, "Illegal file name."); }

void WindowStartUp::ShowDevice(const DeviceSelection& sel) {
  de_.MarkChosen(sel.deviceIndex);
  mf_.lblDevice->SetCaption(sel.lblDevice);
  mf_.ApplyProtectEnables(sel.protect);
  mf_.ApplyDeviceControls(sel.controls);
}

void WindowStartUp::ShowOptions(bool idGiven) {
  const Session& s = mf_.session;
  mf_.mnuautopgm->SetChecked(s.autoProgramEeprom);
  mf_.mnuSmart_Vornix->SetChecked(s.smartAlgorithm);
  mf_.mnuTrackChecksum->SetChecked(s.trackChecksum);
  mf_.mnuTopFileOptions->SetChecked(mf_.state.topFileOptions);
  if (idGiven) mf_.ShowId();
  mf_.ConfigToControls();
  mf_.UpdateChecksum();
}

void WindowStartUp::LoadRecentFiles() {
  if (loadRecentFiles) loadRecentFiles();
  mf_.fileCommands().RefreshRecentMenu();
}

void WindowStartUp::NonExistentPortForm() { ShowNonExistentPortForm(mf_.app); }

CommunicationErrorChoice WindowStartUp::CommunicationErrorForm(const std::string& whyNot) {
  return ShowCommunicationErrorForm(mf_.app, whyNot, mf_.session.DemoMode);
}

void WindowStartUp::SplashForm() { ShowSplashForm(mf_.app, mf_.state.portTypeText); }

void WindowStartUp::ShowId() { mf_.ShowId(); }

void WindowStartUp::ConfigToControls() { mf_.ConfigToControls(); }

void WindowStartUp::LoadHexFile() {
  if (loadHexFile)
    loadHexFile();
  else
    LoadHexFileIntoWindow(mf_);
}

void WindowStartUp::DrawProgramPage() { mf_.DrawProgramPage(); }

void WindowStartUp::UpdateChecksum() { mf_.UpdateChecksum(); }

void WindowStartUp::ShowMainWindow() {
  mf_.HomeFocus();
  mf_.form.ShowModal();
}

void WindowStartUp::RestoreScreen() { ui::RestoreScreen(mf_.app); }

void LoadHexFileIntoWindow(MainWindow& mf) {
  forms::Application& app = mf.app;
  ProgramState& state = mf.state;
  Session& session = mf.session;
  const Result<std::string, RunTimeError> found = ResolveCaseBlind(state.hexFileName);
  // A missing file reports as the reader would on opening it.
  const std::string path = found.ok() ? *found : state.hexFileName;
  const HexLoadResult r = LoadHexFileAt(path, state.hexFileName, session.buffer, mf.Device(), mf.EepromPageShown());
  state.hexFileName = found.ok() && r.kind != HexLoadKind::None ? *found : r.fileName;
  if (r.configLoaded) mf.ConfigToControls();
  for (const HexMessage& m : r.messages) {
    if (m.beepBefore) app.Beep();
    app.MessageBox(m.text, forms::MsgButtons::Ok, m.title);
  }
  if (r.error) {
    ShowRunTimeError(app, NamingFile(*r.error, state.hexFileName));
    return;
  }
  if (r.finished) {
    if (r.kind == HexLoadKind::Program) {
      mf.VScroll1->SetValue(0);
      mf.DrawProgramPage();
      mf.UpdateChecksum();
      if (!session.trackChecksum) mf.ShowId();
      mf.mnuProgIDOnly->SetEnabled(true);
      ReadProgramCell(session.buffer);
    } else if (r.kind == HexLoadKind::DataEeprom) {
      mf.DrawEepromPage();
      ReadEepromCell(session.buffer);
    }
    state.unsavedAreas = 0;
  }
  if (r.tone) app.Tone(r.tone->frequency, r.tone->ticks);
  if (r.damagedRecord) {
    if (r.damagedRecord->beepBefore) app.Beep();
    app.MessageBox(r.damagedRecord->text, forms::MsgButtons::Ok, r.damagedRecord->title);
  }
}

}  // namespace vornix::ui
