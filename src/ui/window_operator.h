// The main window's Operator: the device operations report through the
// window's forms. Key hints light on MF and show at once; messages and the
// dialogs VE, PA, SE, BL, BU and BC are shown modally; a change of the buffer
// repaints what shows it; a long stage shows how far it has got at the free
// right end of the menu bar row, at most 20 times a second, and repainting
// only the strip when the count alone has changed.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "operations/operator.h"

namespace vornix::ui {

class MainWindow;

class WindowOperator final : public Operator {
 public:
  explicit WindowOperator(MainWindow& mf);
  WindowOperator(const WindowOperator&) = delete;
  WindowOperator& operator=(const WindowOperator&) = delete;

  void KeyHint(vornix::KeyHint hint, bool on) override;
  void Progress(const std::string& stage, int done, int total) override;
  void Beep() override;
  void Message(const std::string& title, const std::string& text) override;
  bool ConfirmPatchProgramming() override;
  void ShowCodeProtected(const std::string& line) override;
  void ShowVerifyErrors(const std::vector<std::string>& areas) override;
  void ShowBlankCheckErrors(const std::vector<std::string>& areas) override;
  bool ConfirmUnprotect() override;
  void BulkEraseForm(const std::function<void(BulkEraseChoice)>& erase) override;
  void Changed(unsigned what) override;

  // The operation is over: the progress text goes, whatever stage it was in.
  void EndCommand();

  // What the progress strip shows now; empty when nothing is in progress.
  const std::string& ProgressText() const { return progressText_; }

 private:
  void Repaint();
  void DrawStrip();      // lays out the strip for progressText_
  void PaintProgress();  // the strip alone, over the screen as it is
  void ClearProgress();

  MainWindow& mf_;
  // The strip: a one-row form over the menu bar's free right end, shown only
  // while the screen is repainted during an operation.
  forms::Form strip_;
  forms::Label* lblProgress_;
  std::string progressText_;
  std::string progressStage_;
  forms::Backend::Clock::time_point progressPaintedAt_{};
  int stripWidth_ = 0;  // of the strip on the screen; 0: none
};

}  // namespace vornix::ui
