// The ID editor ED: the four ID locations typed as eight hex digits, or taken
// from the checksum, or cleared.
#pragma once

#include <cstddef>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class MainWindow;

struct IdEditorDialog {
  explicit IdEditorDialog(MainWindow& mf);
  void Ok();
  void TakeChecksum();
  void ClearIdAndClose();
  static std::size_t Utf32Length(const std::string& text);

  MainWindow& mf;
  forms::Form form;  // ED
  forms::Label *Label1, *Label2, *lblChecksum;
  forms::TextBox* Text1;
  forms::CommandButton *cmdChecksum, *cmdClearID, *cmdOK, *cmdCancel;
};

void ShowIdEditor(MainWindow& mf);

}  // namespace vornix::ui
