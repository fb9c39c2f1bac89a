/*
 * Sizes a message box from its own title and text, centres it on the screen and reports whether OK
 * was pressed. The measuring helpers and the constructor split the same text through Lines, so a
 * changed wording resizes the box and moves the buttons. The answer starts as false and only OK
 * sets it.
 */
#include "ui/exit_question.h"

#include <string>
#include <vector>

#include <fmt/format.h>

namespace vornix::ui {

namespace {

// Splits at CR LF, which is left out of the lines. The result is never empty: a text without a
// break gives one line, and a break at the very end adds an empty last line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return lines;
    start = p + 2;
  }
}

constexpr int kButtonsWidth = 6 + 2 + 10;  // "OK" and "Cancel" side by side, as in a message box

// The longest text line has 61 characters and the title 27, so the width is 61 + 4 = 65, unless
// the screen is narrower.
int BoxWidth() {
  int width = static_cast<int>(std::string_view(kUnsavedTitle).size()) + 4;
  for (const std::string& l : Lines(kUnsavedText)) width = std::max(width, static_cast<int>(l.size()) + 4);
  return std::min(std::max(width, kButtonsWidth + 4), forms::kScreenCols);
}

int BoxHeight() { return static_cast<int>(Lines(kUnsavedText).size()) + 5; }

}  // namespace

ExitQuestion::ExitQuestion(forms::Application& app)
    : form(app, "ExitQuestion", (forms::kScreenRows - BoxHeight()) / 2, (forms::kScreenCols - BoxWidth()) / 2,
           BoxHeight(), BoxWidth()) {
  form.SetCaption(kUnsavedTitle);
  form.SetColours(0, 7);
  const std::vector<std::string> lines = Lines(kUnsavedText);
  const int n = static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) {
    forms::Label& l = form.Add<forms::Label>(fmt::format("Line{}", i), i + 1, 1, 1, BoxWidth() - 3);
    l.SetCaption(lines[static_cast<std::size_t>(i)]);
  }
  // With a width of 65 this is (65 - 2 - 18) / 2 = 22: OK takes columns 22 to 27 and Cancel starts
  // at 30, two columns further on.
  const int col = (BoxWidth() - 2 - kButtonsWidth) / 2;
  // Cancel first in the tab order, so that it has the focus when shown.
  cmdCancel = &form.Add<forms::CommandButton>("cmdCancel", n + 2, col + 8, 1, 10);
  cmdCancel->SetCaption("Cancel");
  cmdCancel->SetDefault(true);
  cmdCancel->SetCancel(true);
  cmdOK = &form.Add<forms::CommandButton>("cmdOK", n + 2, col, 1, 6);
  cmdOK->SetCaption("OK");
  // The flag outlives the form's unloading, because it belongs to the ExitQuestion that
  // AskLeaveWithUnsavedChanges holds until it has read the answer.
  cmdOK->onClick = [this] {
    leave = true;
    form.Unload();
  };
  cmdCancel->onClick = [this] { form.Unload(); };
}

bool AskLeaveWithUnsavedChanges(forms::Application& app) {
  app.Beep();
  ExitQuestion question(app);
  question.form.Load();
  question.form.ShowModal();
  return question.leave;
}

}  // namespace vornix::ui
