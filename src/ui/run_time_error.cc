#include "ui/run_time_error.h"

#include <cerrno>

#include "core/exit_program.h"

namespace vornix::ui {

void ShowRunTimeError(forms::Application& app, const RunTimeError& error) {
  app.Beep();
  app.MessageBox(error.text, forms::MsgButtons::Ok, RunTimeErrorTitle(error));
}

RunTimeError RunTimeErrorOf(const std::filesystem::filesystem_error& failure) {
  const int err =
      failure.code().category() == std::generic_category() || failure.code().category() == std::system_category()
          ? failure.code().value()
          : EIO;
  return RunTimeErrorFromErrno(err != 0 ? err : EIO);
}

}  // namespace vornix::ui
