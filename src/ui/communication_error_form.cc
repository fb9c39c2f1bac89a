/*
 * Shows the checklist for a programmer that did not answer and turns the button pressed into
 * start-up's next step. The constructor builds the form, with the reason a port would not open
 * wrapped by WrapText; the AUTO-DETECT and DEMO handlers leave a mark in the object and unload the
 * form. ShowCommunicationErrorForm reads these marks once the modal showing has ended.
 */
#include "ui/communication_error_form.h"

#include <sstream>
#include <vector>

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {

constexpr int kTextWidth = 62;

}  // namespace

// Splits at white space, so runs of blanks and line breaks in the text are not kept. `width` must
// be at least 1, or cutting a long word would never shorten it; empty text gives an empty result.
std::string WrapText(const std::string& text, std::size_t width) {
  std::istringstream words(text);
  std::vector<std::string> lines;
  std::string word, line;
  while (words >> word) {
    // The line begun so far goes out first, to keep the order. At width 4, "ab cdefgh" gives "ab",
    // "cdef" and "gh", and "gh" can still take a short word after it.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before it is used again.
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (line.empty())
      line = word;
    else if (line.size() + 1 + word.size() <= width)
      line += " " + word;
    else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}

CommunicationErrorForm::CommunicationErrorForm(forms::Application& app, const std::string& whyNot)
    : form(app, "LE", 1, 6, 23, 68) {
  form.SetCaption("WARNING");
  form.SetColours(7, 1);
  // The buttons first: AUTO-DETECT has the first tab position.
  Command2 = &form.Add<forms::CommandButton>("Command2", 18, 8, 3, 16);
  Command2->SetCaption("&AUTO-DETECT");
  cmdDemo = &form.Add<forms::CommandButton>("cmdDemo", 18, 29, 3, 12);
  cmdDemo->SetCaption("&DEMO");
  Command1 = &form.Add<forms::CommandButton>("Command1", 18, 46, 3, 12);
  Command1->SetCaption("&EXIT");
  Command1->SetCancel(true);

  Label1 = &AddLabel(form, "Label1", "COMMUNICATION ERROR", 0, 2, kTextWidth);
  Label1->SetAlignment(forms::Align::Centre);
  Label1->SetColours(15, 4);
  Label2 = &AddLabel(form, "Label2", "1) Is the Vornix connected to the correct LPT port?", 2, 2, kTextWidth);
  Label3 = &AddLabelRows(form, "Label3",
                         "Select AUTO-DETECT to automatically select port or EXIT and\r\n"
                         "select LPT via command-line options:",
                         3, 5, kTextWidth - 3, 2);
  Label10 = &AddLabel(form, "Label10", "For LPT1, use:  -LPT1 or /LPT1", 5, 8, 40);
  Label4 = &AddLabel(form, "Label4", "For LPT2, use:  -LPT2 or /LPT2", 6, 8, 40);
  Label5 = &AddLabel(form, "Label5", "For LPT3, use:  -LPT3 or /LPT3", 7, 8, 40);
  Label6 = &AddLabel(form, "Label6", "2) Is power connected to the Vornix?", 9, 2, kTextWidth);
  Label11 = &AddLabel(form, "Label11", "Voltage requirements: 12-18 VAC or 18-24 VDC", 10, 5, kTextWidth - 3);
  Label7 = &AddLabel(form, "Label7", "3) Is your cable truly wired-through?", 12, 2, kTextWidth);
  Label8 = &AddLabel(form, "Label8", "Some cheap cables do not wire all Centronics signals.", 13, 5, kTextWidth - 3);
  Label9 = &AddLabel(form, "Label9", "Try another cable or check its continuity.", 14, 5, kTextWidth - 3);
  // Three lines under the checklist for the port that would not open.
  lblWhyNot = &AddLabelRows(form, "lblWhyNot", WrapText(whyNot, kTextWidth), 15, 2, kTextWidth, 3);
  lblWhyNot->SetColours(14, 1);
  lblWhyNot->SetVisible(!whyNot.empty());

  // The colour roles belong to the application, not to this form, so they also affect what is
  // drawn outside it.
  form.onLoad = [&app] {
    forms::ColourRoles& roles = app.Colours();
    roles.desktopText = 1;
    roles.desktopBackground = 7;
    roles.activeTitleBarText = 1;
    roles.accessKey = 4;
  };
  form.onUnload = [&app] { app.Colours().accessKey = 4; };
  Command2->onClick = [this] {
    autoDetectRequested = kAutoDetectMark;
    form.Unload();
  };
  cmdDemo->onClick = [this] {
    demoChosen = true;
    form.Unload();
  };
  // EXIT and Esc leave no mark: autoDetectRequested stays 0 and demoChosen false.
  Command1->onClick = [this] { form.Unload(); };
}

CommunicationErrorChoice ShowCommunicationErrorForm(forms::Application& app, const std::string& whyNot,
                                                    bool& demoMode) {
  CommunicationErrorForm le(app, whyNot);
  le.form.Load();
  le.form.ShowModal();
  // demoMode is set but never cleared here, so a true passed in also reaches ChoiceFromForm.
  if (le.demoChosen) demoMode = true;
  return ChoiceFromForm(le.autoDetectRequested, demoMode);
}

}  // namespace vornix::ui
