// The device selection dialog DE: the catalogue as option buttons, of which
// only the selectable devices can be chosen. Loaded once for the whole run; it
// hides instead of unloading.
#pragma once

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

class MainWindow;

class DeviceDialog {
 public:
  explicit DeviceDialog(MainWindow& mainWindow);
  DeviceDialog(const DeviceDialog&) = delete;
  DeviceDialog& operator=(const DeviceDialog&) = delete;

  // Shows the dialog modally with the current device chosen.
  void Open();
  // Marks the option of a device chosen (start-up and after OK or CANCEL).
  void MarkChosen(int index);
  int Pending() const { return pending_; }

  MainWindow& mf;
  forms::Form form;  // DE
  forms::PictureBox* Picture1;
  forms::ControlArray<forms::OptionButton> optDeviceArray;
  forms::Label* lblAdapterMark;  // the "*" beside 14000
  forms::CommandButton *cmdDeviceOK, *cmdDeviceCancel;
  forms::Label* lblLegend;

 private:
  void Confirm();
  void Cancel();
  int pending_ = 0;
};

}  // namespace vornix::ui
