#include "ui/window_operator.h"

#include <fmt/format.h>

#include "forms/backend.h"
#include "operations/texts.h"
#include "ui/area_list_dialog.h"
#include "ui/bulk_erase_dialog.h"
#include "ui/main_window.h"
#include "ui/patch_dialog.h"
#include "ui/protected_dialog.h"
#include "ui/unprotect_dialog.h"

namespace vornix::ui {

namespace {
// The shortest time between two paints of the progress text within a stage:
// often enough to see it move, seldom enough that painting costs nothing
// beside the transfers (the command-line front end paints as often).
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

}  // namespace

WindowOperator::WindowOperator(MainWindow& mf) : mf_(mf), strip_(mf.app, "Progress", 0, 0, 1, 1) {
  strip_.SetBorder(forms::BorderStyle::None);
  lblProgress_ = &strip_.Add<forms::Label>("lblProgress", 0, 0, 1, 1);
}

void WindowOperator::DrawStrip() {
  forms::Application& app = mf_.app;
  // The text and one blank, right-aligned at the end of the menu bar row in
  // its colours. The strip only ever widens within a command: what it
  // covered before is covered again, and its blanks are the bar's own.
  std::string shown = progressText_ + " ";
  stripWidth_ = std::max(stripWidth_, static_cast<int>(shown.size()));
  shown.insert(0, static_cast<std::size_t>(stripWidth_) - shown.size(), ' ');
  strip_.Move(0, forms::kScreenCols - stripWidth_, 1, stripWidth_);
  strip_.SetColours(app.Colours().menuText, app.Colours().menuBackground);
  lblProgress_->Move(0, 0, 1, stripWidth_);
  lblProgress_->SetCaption(shown);
}

void WindowOperator::Repaint() {
  forms::Application& app = mf_.app;
  if (progressText_.empty()) {
    app.Refresh();
    return;
  }
  DrawStrip();
  // Shown only for this one repaint: the window stays the active form, and
  // the next repaint without progress leaves the menu bar as it was.
  strip_.Show();
  app.Refresh();
  strip_.Hide();
}

void WindowOperator::PaintProgress() {
  // Nothing but the strip changes: it alone is drawn.
  DrawStrip();
  if (!strip_.Loaded()) strip_.Load();
  mf_.app.PaintOver(strip_);
}

void WindowOperator::ClearProgress() {
  progressText_.clear();
  progressStage_.clear();
  stripWidth_ = 0;
}

void WindowOperator::EndCommand() {
  if (progressText_.empty()) return;
  ClearProgress();
  // The strip lies on the menu bar row alone.
  mf_.app.PaintMenuBar(mf_.form);
}

void WindowOperator::KeyHint(vornix::KeyHint hint, bool on) {
  // Drawn alone, it leaves the progress strip where it is.
  mf_.HighlightKeyHint(hint, on);
}

void WindowOperator::Progress(const std::string& stage, int done, int total) {
  if (done >= total) {
    EndCommand();
    return;
  }
  const bool sameStage = !progressText_.empty() && stage == progressStage_;
  const auto now = mf_.app.Now();
  if (sameStage && now - progressPaintedAt_ < kProgressInterval) return;
  progressPaintedAt_ = now;
  // A stage of one answer (the blank check) has no count worth showing.
  progressText_ = total > 1 ? fmt::format("{} {}/{}", stage, done, total) : stage;
  progressStage_ = stage;
  PaintProgress();
}

void WindowOperator::Beep() { mf_.app.Beep(); }

// A form shown over the window ends any progress text: the stage is over.
void WindowOperator::Message(const std::string& title, const std::string& text) {
  ClearProgress();
  mf_.app.MessageBox(text, forms::MsgButtons::Ok, title);
}

bool WindowOperator::ConfirmPatchProgramming() {
  ClearProgress();
  return PatchDialog(mf_.app).Show();
}

void WindowOperator::ShowCodeProtected(const std::string& line) {
  ClearProgress();
  ProtectedDialog(mf_.app, line).Show();
}

void WindowOperator::ShowVerifyErrors(const std::vector<std::string>& areas) {
  ClearProgress();
  VerifyErrorsDialog(mf_.app, areas).Show();
}

void WindowOperator::ShowBlankCheckErrors(const std::vector<std::string>& areas) {
  ClearProgress();
  BlankErrorsDialog(mf_.app, areas).Show();
}

bool WindowOperator::ConfirmUnprotect() {
  ClearProgress();
  return UnprotectDialog(mf_.app).Show();
}

void WindowOperator::BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) {
  ClearProgress();
  BulkEraseDialog(mf_.app, [this, &erase](BulkEraseChoice choice) {
    erase(choice);
    EndCommand();
  }).Show();
}

void WindowOperator::Changed(unsigned what) {
  MainWindow& mf = mf_;
  if (what & changed::kConfigWord) mf.ConfigToControls();
  if (what & changed::kProgramMemory) mf.DrawProgramPage();
  if (what & changed::kEeprom) mf.DrawEepromPage();
  if (what & changed::kIds) {
    // While the ID follows the checksum its caption is the checksum's.
    if (!mf.session.trackChecksum) mf.ShowId();
    mf.mnuProgIDOnly->SetEnabled(true);
  }
  if (what & (changed::kProgramMemory | changed::kConfigWord | changed::kIds)) mf.UpdateChecksum();
  if (what & changed::kFileForgotten) mf.ForgetFile();
  if (what & changed::kIterationText)
    mf.lblProgrammingIterationN->SetCaption(IterationLabel(mf.session.results.iterationText));
  if ((what & (changed::kProgramMemory | changed::kEeprom)) && mf.EditorOpen()) mf.RefreshEditor();
  Repaint();
}

}  // namespace vornix::ui
