#include "ui/plain_screen.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/painter.h"

namespace vornix::ui {

namespace {

void PlainDesktop(forms::ColourRoles& roles) {
  roles.desktopText = 7;
  roles.desktopBackground = 0;
  roles.desktopFill = U' ';
}

}  // namespace

void ClearScreen(forms::Application& app) {
  // A screen that is clear already (nothing drawn yet) needs no frame.
  const forms::Cell blank{};
  bool clear = true;
  for (int r = 0; r < forms::kScreenRows && clear; ++r)
    for (int c = 0; c < forms::kScreenCols && clear; ++c) clear = app.Grid().at(r, c) == blank;
  if (clear) return;
  const forms::ColourRoles kept = app.Colours();
  PlainDesktop(app.Colours());
  app.Refresh();
  app.Colours() = kept;
}

void RestoreScreen(forms::Application& app) {
  PlainDesktop(app.Colours());
  app.Refresh();
}

void PrintAndPause(forms::Application& app, const std::string& text) {
  const forms::ColourRoles kept = app.Colours();
  PlainDesktop(app.Colours());
  {
    forms::Form console(app, "console", 0, 0, 1, forms::kScreenCols);
    console.SetBorder(forms::BorderStyle::None);
    console.SetColours(7, 0);
    forms::Label& line = console.Add<forms::Label>("Line1", 0, 0, 1, forms::kScreenCols);
    line.SetCaption(text);
    console.Show();
    app.Refresh();
    app.Beep();
    app.Pause(std::chrono::milliseconds(1000));
    console.Unload();
  }
  app.Colours() = kept;
}

}  // namespace vornix::ui
