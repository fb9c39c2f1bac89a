// The shape the verify-error form VE and the blank-check form BL share: a
// highlighted heading, one sentence, the list of areas and OK.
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

}  // namespace vornix::ui
