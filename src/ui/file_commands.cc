#include "ui/file_commands.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ascii.h"
#include "buffer/buffer_ops.h"
#include "buffer/editor.h"
#include "core/recent_files.h"
#include "device/config_word.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"
#include "hexio/hex_files.h"
#include "ui/file_dialog.h"
#include "ui/fill_dialog.h"
#include "ui/main_window.h"
#include "ui/memory_pages.h"
#include "ui/run_time_error.h"

namespace vornix::ui {

namespace {

// The file a name stands for, found case-blind when the reader opens it.
// Remembers whether it opened: from then on the reader changes the buffer.
class CaseBlindHexSource final : public HexSource {
 public:
  explicit CaseBlindHexSource(std::string name) : name_(std::move(name)) {}

  Result<std::istream*, RunTimeError> Open() override {
    auto found = ResolveCaseBlind(name_);
    if (!found) return Fail(found.error());
    file_.emplace(*found);
    auto opened = file_->Open();
    if (opened) {
      opened_ = true;
      path_ = *found;
    }
    return opened;
  }

  bool opened() const { return opened_; }
  // The file opened, as its name is on disk.
  const std::string& path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
  std::optional<HexFileSource> file_;
  bool opened_ = false;
};

// The file a name stands for when saving: a file whose name matches
// case-blind is the one replaced, through the one atomic writer, so a save
// that fails leaves the old file whole. A name whose directories do not exist
// cannot be created ("Path not found").
class CaseBlindHexSink final : public HexSink {
 public:
  CaseBlindHexSink(std::string_view name, FileWriteOps& ops) : target_(ResolveForSaving(name)) {
    if (target_) file_.emplace(*target_, ops);
  }

  bool Exists() const override { return file_ && file_->Exists(); }
  Result<std::ostream*, RunTimeError> Create() override {
    if (!target_) return Fail(target_.error());
    return file_->Create();
  }
  Result<void, RunTimeError> Commit() override { return file_->Commit(); }
  RunTimeError Abandon() override { return file_ ? file_->Abandon() : target_.error(); }
  // The file written, as its name is on disk.
  std::string path() const { return target_ ? *target_ : std::string(); }

 private:
  Result<std::string, RunTimeError> target_;
  std::optional<HexFileSink> file_;
};

}  // namespace

MainFileCommands::MainFileCommands(MainWindow& mf, FileWriteOps& writeOps) : mf_(mf), writeOps_(&writeOps) {}

void MainFileCommands::OpenFile() {
  const std::string previous = mf_.state.hexFileName;
  if (ShowFileDialog(FileDialogMode::Open)) LoadNamed(previous);
}

void MainFileCommands::SaveFile() {
  if (mf_.label49->Caption().empty()) {
    SaveAs();
    return;
  }
  mf_.state.confirmOverwrite = false;
  const std::string previous = mf_.state.hexFileName;
  if (!SaveHexFile()) mf_.state.hexFileName = previous;
}

void MainFileCommands::SaveAs() {
  mf_.state.confirmOverwrite = true;
  const std::string previous = mf_.state.hexFileName;
  if (ShowFileDialog(FileDialogMode::Save) && !SaveHexFile()) mf_.state.hexFileName = previous;
}

void MainFileCommands::FillBuffer() { ShowFillDialog(mf_); }

void MainFileCommands::OpenRecentFile(int index) {
  if (index < 0 || index >= static_cast<int>(kRecentFileRows)) return;
  mf_.window.recentSelected = static_cast<std::int16_t>(index);
  const std::string previous = mf_.state.hexFileName;
  mf_.state.hexFileName = mf_.state.recentFiles[static_cast<std::size_t>(index)].recentPath;
  LoadNamed(previous);
}

void MainFileCommands::RefreshRecentMenu() {
  const bool showPaths = mf_.mnuTopFileOptions->Checked();
  for (std::size_t i = 0; i < kRecentFileRows; ++i) {
    forms::MenuItem& item = *mf_.mnuTopFiles[i];
    const RecentFile& row = mf_.state.recentFiles[i];
    item.SetCaption(RecentMenuCaption(item.Caption(), row, showPaths));
    // Items are never hidden again during the run.
    if (RecentRowUsed(row)) {
      mf_.separ67->SetVisible(true);
      item.SetVisible(true);
    }
  }
}

void MainFileCommands::PushRecentFile() {
  if (vornix::PushRecentFile(mf_.state.recentFiles, mf_.state.hexFileName)) RefreshRecentMenu();
}

void MainFileCommands::LoadRecentFiles() {
  auto loaded = LoadRecentFilesOf(mf_.state);
  if (!loaded) ShowRunTimeError(mf_.app, loaded.error());
}

void MainFileCommands::SaveRecentFiles() {
  auto saved = SaveRecentFilesOf(mf_.state);
  if (!saved.ok()) ShowRunTimeError(mf_.app, saved.error());
}

bool MainFileCommands::ShowFileDialog(FileDialogMode mode) {
  mf_.window.fileDialog.mode = mode;
  FileDialog dialog(mf_);
  // The trap of Open and Save As: an error the dialog did not handle itself
  // is shown, and the dialog goes.
  try {
    return dialog.Run();
  } catch (const std::filesystem::filesystem_error& e) {
    ShowRunTimeError(mf_.app, RunTimeErrorOf(e));
    dialog.form.Unload();
    return false;
  }
}

void MainFileCommands::LoadNamed(const std::string& previous) {
  if (RunLoad() == LoadEnd::NotLoaded) mf_.state.hexFileName = previous;
}

void MainFileCommands::MakeCurrent() {
  mf_.window.shortName = ShortFileName(mf_.state.hexFileName);
  mf_.label49->SetCaption(DoubleAmpersands(mf_.window.shortName));
  PushRecentFile();
  // Leaving the data EEPROM page brings back the file put aside for it:
  // that is now this one.
  if (mf_.EepromPageShown()) {
    mf_.window.savedHexFileName = mf_.state.hexFileName;
    mf_.window.savedShortName = mf_.window.shortName;
  }
}

bool MainFileCommands::LoadHexFile() { return RunLoad() == LoadEnd::Current; }

MainFileCommands::LoadEnd MainFileCommands::RunLoad() {
  MainWindow& mf = mf_;
  Buffer& buffer = mf.session.buffer;
  CaseBlindHexSource source(mf.state.hexFileName);
  const HexLoadResult r = vornix::LoadHexFile(mf.state.hexFileName, source, buffer, mf.Device(), mf.EepromPageShown());
  // From now on the file is named as it is on disk.
  mf.state.hexFileName = source.opened() ? source.path() : r.fileName;
  if (r.configLoaded) mf.ConfigToControls();
  for (const HexMessage& m : r.messages) {
    if (m.beepBefore) mf.app.Beep();
    mf.app.MessageBox(m.text, forms::MsgButtons::Ok, m.title);
  }
  if (r.error) {
    // The message names the file: a recent file or a typed name may not be
    // the one the person thinks of.
    ShowRunTimeError(mf.app, NamingFile(*r.error, mf.state.hexFileName));
    if (!source.opened()) return LoadEnd::NotLoaded;
    // Part of the file is in the buffer: show what it holds.
    if (r.kind == HexLoadKind::DataEeprom) {
      mf.DrawEepromPage();
      return LoadEnd::NotLoaded;
    }
    mf.ForgetFile();
    mf.DrawProgramPage();
    mf.UpdateChecksum();
    if (!mf.session.trackChecksum) mf.ShowId();
    // A program file's load replaces the data EEPROM too.
    mf.state.unsavedAreas |= stored::kProgramSide | stored::kEeprom;
    return LoadEnd::BufferChanged;
  }
  if (!r.finished) return LoadEnd::NotLoaded;

  if (r.kind == HexLoadKind::Program) {
    MakeCurrent();
    mf.VScroll1->SetValue(0);
    mf.DrawProgramPage();
    mf.UpdateChecksum();
    if (!mf.session.trackChecksum) mf.ShowId();
    mf.mnuProgIDOnly->SetEnabled(true);
    ReadProgramCell(buffer);
  } else {
    // label49 keeps what it shows; the file is current once the page is left.
    PushRecentFile();
    mf.window.savedHexFileName = mf.state.hexFileName;
    mf.window.savedShortName = ShortFileName(mf.state.hexFileName);
    mf.DrawEepromPage();
    ReadEepromCell(buffer);
  }
  mf.txtData->SetText(Hex4(buffer.editValue));
  mf.ShowEditChar();
  if (r.tone) mf.app.Tone(r.tone->frequency, r.tone->ticks);
  if (r.damagedRecord) {
    if (r.damagedRecord->beepBefore) mf.app.Beep();
    mf.app.MessageBox(r.damagedRecord->text, forms::MsgButtons::Ok, r.damagedRecord->title);
  }
  // The data EEPROM page's load replaces only the data EEPROM; a program
  // file's load the whole buffer.
  mf.state.unsavedAreas &= mf.EepromPageShown() ? ~stored::kEeprom : 0u;
  return LoadEnd::Current;
}

bool MainFileCommands::SaveHexFile() {
  MainWindow& mf = mf_;
  mf.session.deviceName = RefreshDeviceName(mf.session.deviceIndex);
  CaseBlindHexSink sink(mf.state.hexFileName, *writeOps_);
  const OverwriteQuestion ask = [&mf](const HexMessage& m) {
    if (m.beepBefore) mf.app.Beep();
    return mf.app.MessageBox(m.text, forms::MsgButtons::OkCancel, m.title) == forms::MsgResult::Ok;
  };
  const HexSaveResult r = vornix::SaveHexFile(mf.state.hexFileName, sink, mf.session.buffer, mf.Device(),
                                              mf.EepromPageShown(), mf.state.confirmOverwrite, ask);
  mf.state.hexFileName = r.written ? sink.path() : r.fileName;
  mf.state.confirmOverwrite = r.confirmOverwrite;
  if (r.error) {
    ShowRunTimeError(mf.app, NamingFile(*r.error, mf.state.hexFileName));
    return false;
  }
  if (!r.becameCurrent) return false;
  MakeCurrent();
  // The data EEPROM page's save writes only the data EEPROM; a program file
  // holds the data EEPROM as well.
  mf.state.unsavedAreas &= mf.EepromPageShown() ? ~stored::kEeprom : 0u;
  return true;
}

}  // namespace vornix::ui
