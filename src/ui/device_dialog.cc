/*
 * Builds one option button per catalogue device and keeps two choices apart: the session's device
 * and the pending one. A click changes only the pending choice; OK or a double click runs Confirm,
 * which hands it to the main window, while Cancel puts the mark back on the session's device. As
 * the form is hidden and not unloaded, each opening marks the current device anew.
 */
#include "ui/device_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/catalogue.h"
#include "ui/main_window.h"

namespace vornix::ui {

DeviceDialog::DeviceDialog(MainWindow& mainWindow) : mf(mainWindow), form(mainWindow.app, "DE", 1, 7, 21, 64) {
  form.SetCaption("PIC Microcontrollers");
  form.SetColours(7, 5);
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 1, 2, 13, 58);
  Picture1->SetTabStop(false);
  // Tab runs down each column in turn.
  std::vector<const DeviceInfo*> byColumn;
  for (const DeviceInfo& d : DeviceCatalogue()) byColumn.push_back(&d);
  std::stable_sort(byColumn.begin(), byColumn.end(), [](const DeviceInfo* a, const DeviceInfo* b) {
    return a->dialogColumn != b->dialogColumn ? a->dialogColumn < b->dialogColumn : a->dialogRow < b->dialogRow;
  });
  // Turns the sorted list round, from place to device into device to place. If the device with
  // index 7 comes third in column order, byColumn[2] points to it and tabIndex[7] becomes 2.
  std::vector<int> tabIndex(kDeviceCount);
  for (std::size_t k = 0; k < byColumn.size(); ++k)
    tabIndex[static_cast<std::size_t>(byColumn[k]->index)] = static_cast<int>(k);
  for (const DeviceInfo& d : DeviceCatalogue()) {
    auto& opt = form.Add<forms::OptionButton>("optDeviceArray", d.dialogRow, d.dialogColumn, 1, 10, Picture1);
    opt.SetCaption(std::string(d.name));
    opt.SetEnabled(d.selectable);
    opt.SetTabIndex(tabIndex[static_cast<std::size_t>(d.index)]);
    // The array is later called with device indexes, and a button's own Index() is used as one, so
    // the catalogue has to be listed in index order.
    optDeviceArray.Append(opt);
    if (d.needsAdapter) {
      lblAdapterMark = &form.Add<forms::Label>("Label2", d.dialogRow, 53, 1, 1, Picture1);
      lblAdapterMark->SetCaption("*");
    }
  }
  cmdDeviceOK = &form.Add<forms::CommandButton>("cmdDeviceOK", 14, 18, 3, 12);
  cmdDeviceOK->SetCaption("OK");
  cmdDeviceOK->SetDefault(true);
  // The options take tab places 0 to kDeviceCount - 1, so OK and CANCEL follow after the last of
  // them.
  cmdDeviceOK->SetTabIndex(kDeviceCount);
  cmdDeviceCancel = &form.Add<forms::CommandButton>("cmdDeviceCancel", 14, 32, 3, 12);
  cmdDeviceCancel->SetCaption("CANCEL");
  cmdDeviceCancel->SetCancel(true);
  cmdDeviceCancel->SetTabIndex(kDeviceCount + 1);
  lblLegend = &form.Add<forms::Label>("Label1", 18, 12, 1, 40);
  lblLegend->SetCaption("* Requires external programming adapter");

  for (forms::OptionButton* opt : optDeviceArray) {
    const int i = opt->Index();
    opt->onClick = [this, i] { pending_ = i; };
    opt->onDblClick = [this, i] {
      pending_ = i;
      Confirm();
    };
  }
  // Focus reaching the frame is passed on to the session's device, not to the pending choice.
  Picture1->onGotFocus = [this] { optDeviceArray(mf.session.deviceIndex).SetFocus(); };
  cmdDeviceOK->onClick = [this] { Confirm(); };
  cmdDeviceCancel->onClick = [this] { Cancel(); };
  pending_ = mf.session.deviceIndex;
}

void DeviceDialog::MarkChosen(int index) {
  optDeviceArray(index).SetValue(true);
  // Marking an option in code runs no click: the pending choice follows by hand.
  pending_ = index;
}

void DeviceDialog::Open() {
  MarkChosen(mf.session.deviceIndex);
  form.Load();
  optDeviceArray(mf.session.deviceIndex).SetFocus();
  form.ShowModal();
}

void DeviceDialog::Cancel() {
  // Clicks never touched the session, so its index is still the device to go back to.
  MarkChosen(mf.session.deviceIndex);
  optDeviceArray(mf.session.deviceIndex).SetFocus();
  form.Hide();
}

void DeviceDialog::Confirm() {
  const int chosen = pending_;
  // Does nothing once the form is hidden. A device that is not selectable leaves the dialog open,
  // with the session unchanged.
  if (!form.Shown() || !DeviceAt(chosen).selectable) return;
  MarkChosen(chosen);
  optDeviceArray(chosen).SetFocus();
  form.Hide();
  mf.ConfirmDevice(chosen);
}

}  // namespace vornix::ui
