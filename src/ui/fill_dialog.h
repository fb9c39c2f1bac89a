// The fill dialog FI: one value over an address range, or the whole area
// cleared or zeroed, on the memory the main window shows.
#pragma once

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class MainWindow;

struct FillDialog {
  explicit FillDialog(MainWindow& mf);
  FillDialog(const FillDialog&) = delete;
  FillDialog& operator=(const FillDialog&) = delete;

  void Ok();
  void ClearAll();
  void ZeroAll();

  MainWindow& mf;
  bool eepromPage;   // the page showing when the dialog opened
  forms::Form form;  // FI
  forms::Label *Label1, *Label2, *Label3, *Label7, *lblMaxEnd;
  forms::TextBox *txtStart, *txtEnd, *txtData;
  forms::PictureBox* Frame1;
  forms::CommandButton *cmd3FFF, *cmd0000, *cmdOK, *cmdCancel;
};

// Loads FI and shows it modally.
void ShowFillDialog(MainWindow& mf);

// The key filter, the single-blank rule and the select-on-focus rule that
// every hexadecimal entry field shares.
void MakeHexField(forms::Application& app, forms::TextBox& field);

}  // namespace vornix::ui
