// The bulk-erase form BU: each button sends its erase sequence and leaves the
// form open; only CANCEL closes it.
#pragma once

#include <functional>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "operations/operator.h"

namespace vornix::ui {

class BulkEraseDialog {
 public:
  using Erase = std::function<void(BulkEraseChoice)>;
  BulkEraseDialog(forms::Application& app, Erase erase);
  BulkEraseDialog(const BulkEraseDialog&) = delete;
  BulkEraseDialog& operator=(const BulkEraseDialog&) = delete;

  // Shows the form modally until CANCEL (Esc) closes it.
  void Show();

  forms::Form form;  // BU
  forms::CommandButton *cmdEntire, *cmdProgData, *cmdProg, *cmdData, *cmdCancel;

 private:
  Erase erase_;
};

}  // namespace vornix::ui
