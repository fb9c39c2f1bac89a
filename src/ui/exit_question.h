// The question before leaving with a buffer that holds changes never saved
// or programmed. It looks like the program's other OK/Cancel questions, but
// Cancel is the default button and has the focus: a stray Enter (a terminal
// that sends Ctrl+M as Enter, a key pressed twice on EXIT) keeps the work.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

inline constexpr const char* kUnsavedTitle = " WARNING: Buffer not saved ";
inline constexpr const char* kUnsavedText =
    "The buffer holds changes that were never saved or programmed.\r\n"
    "Do you want to exit anyway?";

struct ExitQuestion {
  explicit ExitQuestion(forms::Application& app);
  forms::Form form;
  forms::CommandButton *cmdOK, *cmdCancel;
  bool leave = false;
};

// Beep, then the question; true when the person chose OK.
bool AskLeaveWithUnsavedChanges(forms::Application& app);

}  // namespace vornix::ui
