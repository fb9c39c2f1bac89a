// The verify-error form VE and the blank-check form BL: a highlighted
// heading, one sentence, the list of areas and OK, in one shape with their
// own texts and list names.
#pragma once

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

struct AreaListTexts {
  const char* formName;
  const char* caption;
  const char* heading;
  const char* sentence;
  const char* listName;
};

class AreaListDialog {
 public:
  AreaListDialog(forms::Application& app, const AreaListTexts& texts, std::vector<std::string> areas);
  AreaListDialog(const AreaListDialog&) = delete;
  AreaListDialog& operator=(const AreaListDialog&) = delete;

  // Shows the form modally; returns when OK (Enter, Esc) closes it.
  void Show();

  forms::Form form;
  forms::Label *Label1, *Label2;  // heading, sentence
  forms::ListBox* list;
  forms::CommandButton* cmdOK;

 private:
  std::vector<std::string> areas_;
};

// VE: the areas that failed verification, in list order.
class VerifyErrorsDialog : public AreaListDialog {
 public:
  VerifyErrorsDialog(forms::Application& app, std::vector<std::string> areas);
  forms::ListBox* lstVerStats;
};

// BL: the areas of the part that are not erased.
class BlankErrorsDialog : public AreaListDialog {
 public:
  BlankErrorsDialog(forms::Application& app, std::vector<std::string> areas);
  forms::ListBox* lstBlankStats;
};

}  // namespace vornix::ui
