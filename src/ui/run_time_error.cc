#include "ui/run_time_error.h"

#include "core/exit_program.h"

namespace vornix::ui {

void ShowRunTimeError(forms::Application& app, const RunTimeError& error) {
  app.Beep();
  app.MessageBox(error.text, forms::MsgButtons::Ok, RunTimeErrorTitle(error));
}

}  // namespace vornix::ui
