// The device selection dialog DE: the catalogue as option buttons, of which
// only the selectable devices can be chosen. Loaded once for the whole run; it
// hides instead of unloading.
#pragma once

#include <chrono>

#include "forms/forms.h"

namespace vornix::ui {

class MainWindow;

inline constexpr std::chrono::milliseconds kDoubleClickTime{500};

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
  int lastDownIndex_ = -1;  // option of the last mouse press, for the double click
  forms::Backend::Clock::time_point lastDownTime_{};
};

}  // namespace vornix::ui
