// ShowRunTimeError: what the program's error traps show for a failed file
// operation, the shell or the exit: a beep, then the error's text in a
// message box titled "ERROR " and its number.
#pragma once

#include "base/runtime_error.h"
#include "forms/forms.h"

namespace vornix::ui {

void ShowRunTimeError(forms::Application& app, const RunTimeError& error);

}  // namespace vornix::ui
