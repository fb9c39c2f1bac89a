/*
 * Builds one modal form that lists areas under a heading and a sentence; the derived classes
 * differ in the texts they pass. The constructor lays out the controls and keeps the areas, and
 * the load handler fills the list, so Show loads the form before showing it. OK unloads it again.
 */
#include "ui/area_list_dialog.h"

#include "ui/dialog_controls.h"

namespace vornix::ui {

namespace {
// Room for every area at once: program memory, four IDs, three reserved
// words, the configuration word and the data EEPROM.
constexpr int kListRows = 10;
constexpr int kListWidth = 18;

constexpr AreaListTexts kVerifyTexts{"VE", " WARNING", " VERIFY ERROR ",
                                     "The following areas failed verification:", "lstVerStats"};
constexpr AreaListTexts kBlankTexts{"BL", " WARNING", " BLANK CHECK ERROR ",
                                    "The following areas are not erased:", "lstBlankStats"};
}  // namespace

AreaListDialog::AreaListDialog(forms::Application& app, const AreaListTexts& texts, std::vector<std::string> areas)
    : form(app, texts.formName, 1, 15, 21, 48), areas_(std::move(areas)) {
  form.SetCaption(texts.caption);
  form.SetColours(7, 0);
  const int width = InsideWidth(form);
  Label1 = &AddCentredLabel(form, "Label1", texts.heading, 0, width);
  Label1->SetColours(kHighlightFg, kHighlightBg);
  Label2 = &AddCentredLabel(form, "Label2", texts.sentence, 2, width);
  // The list is kListRows + 2 = 12 rows high, so from row 4 it ends at row 15, just above OK at
  // row 16.
  list = &form.Add<forms::ListBox>(texts.listName, 4, (width - kListWidth) / 2, kListRows + 2, kListWidth);
  cmdOK = &AddButton(form, "cmdOK", "OK", 16, (width - 10) / 2, 10);
  cmdOK->SetDefault(true);
  cmdOK->SetCancel(true);
  // Each showing starts from an empty list.
  form.onLoad = [this] {
    list->Clear();
    for (const std::string& area : areas_) list->AddItem(area);
    // The list box was added before the button, so OK is given the focus explicitly.
    cmdOK->SetFocus();
  };
  cmdOK->onClick = [this] { form.Unload(); };
}

void AreaListDialog::Show() {
  form.Load();
  form.ShowModal();
}

// lstVerStats points to the same list box as `list`, which the base constructor has already set
// when it is copied here.
VerifyErrorsDialog::VerifyErrorsDialog(forms::Application& app, std::vector<std::string> areas)
    : AreaListDialog(app, kVerifyTexts, std::move(areas)), lstVerStats(list) {}

BlankErrorsDialog::BlankErrorsDialog(forms::Application& app, std::vector<std::string> areas)
    : AreaListDialog(app, kBlankTexts, std::move(areas)), lstBlankStats(list) {}

}  // namespace vornix::ui
