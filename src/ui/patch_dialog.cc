#include "ui/patch_dialog.h"

#include <iterator>
#include <string>

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {
constexpr const char* kExplanation[] = {
    // clang-format off
    "Programming will fail unless the data to",
    "be programmed is equal to or less than",
    "the device data on a word by word basis.",
    "This applies to the program memory,",
    "configuration bits, and the ID locations.",
    "If you want to 'patch' program this device",
    "select 'OK', but remember that the state",
    "of EPROM cells can only go from logic '1's ",
    "to logic '0's.  Caveat Emptor! ",
    // clang-format on
};
constexpr int kExplanationLines = static_cast<int>(std::size(kExplanation));
}  // namespace

PatchDialog::PatchDialog(forms::Application& app) : form(app, "PA", 1, 15, 21, 50) {
  form.SetColours(7, 1);
  const int width = InsideWidth(form);
  Label1 = &AddCentredLabel(form, "Label1", "*** W A R N I N G ***", 0, width);
  Label2 = &AddCentredLabel(form, "Label2", " BLANK CHECK ERROR ", 2, width);
  Label2->SetColours(kHighlightFg, kHighlightBg);
  std::string explanation;
  for (const char* line : kExplanation) {
    if (!explanation.empty()) explanation += "\r\n";
    explanation += line;
  }
  Label3 = &form.Add<forms::Label>("Label3", 4, 2, kExplanationLines, width - 4);
  Label3->SetCaption(explanation);
  Label4 = &AddCentredLabel(form, "Label4", "Continue with programming?", 14, width);
  cmdYES = &AddButton(form, "cmdYES", "OK", 16, 9, 10);
  Command1 = &AddButton(form, "Command1", "CANCEL", 16, 29, 10);
  // Going on is the choice that must be made on purpose.
  Command1->SetDefault(true);
  Command1->SetCancel(true);
  form.onLoad = [this] { Command1->SetFocus(); };
  cmdYES->onClick = [this] {
    confirmed_ = true;
    form.Unload();
  };
  Command1->onClick = [this] { form.Unload(); };
}

bool PatchDialog::Show() {
  confirmed_ = false;
  form.Load();
  form.ShowModal();
  return confirmed_;
}

}  // namespace vornix::ui
