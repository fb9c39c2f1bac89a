/*
 * Lays out a fixed table of labels, one row per configuration word, and fills its two value
 * columns from different sources: the buffer held in the session and a fresh read of the part.
 * Fill does both, when the form loads and again on each READ. A row is tied to its word only by
 * its position in the label arrays.
 */
#include "ui/config_memory_dialog.h"

#include <string>

#include "device/config_word.h"
#include "ui/main_window.h"

namespace vornix::ui {

namespace {
// Columns inside the frame, under the headings of the form.
constexpr int kParameterCol = 0, kBufferCol = 28, kDeviceCol = 37, kAddressCol = 46;
}  // namespace

ConfigMemoryDialog::ConfigMemoryDialog(MainWindow& mainWindow)
    : mf(mainWindow), form(mainWindow.app, "RS", 2, 7, 18, 64) {
  form.SetCaption(" Configuration Memory Space ");
  form.SetColours(7, 0);
  struct Heading {
    const char* name;
    const char* caption;
    int col;
  };
  // The last three headings stand four columns right of their cells' column in the frame: 28 gives
  // 32, 37 gives 41, 46 gives 50. A change to one set needs the same change in the other.
  for (const Heading& h : {Heading{"Label1", "Parameter:", 12}, Heading{"Label2", "Buffer:", 32},
                           Heading{"Label3", "Device:", 41}, Heading{"Label4", "Address:", 50}}) {
    auto& l = form.Add<forms::Label>(h.name, 2, h.col, 1, static_cast<int>(std::string(h.caption).size()));
    l.SetCaption(h.caption);
  }
  Picture1 = &form.Add<forms::PictureBox>("Picture1", 3, 3, 10, 56);
  Picture1->SetTabStop(false);
  int row = 0;
  // The row number is also the index into both label arrays, so this table has to follow the order
  // of the words in Fill. Fill writes through all eight pointers, so each needs a row here.
  for (const ConfigMemoryRow& r : ConfigMemoryRows()) {
    auto& p = form.Add<forms::Label>("lblParameter", row, kParameterCol, 1, 27, Picture1);
    p.SetCaption(std::string(r.parameter));
    bufferLabels[static_cast<std::size_t>(row)] =
        &form.Add<forms::Label>(std::string(r.bufferLabel), row, kBufferCol, 1, 4, Picture1);
    deviceLabels[static_cast<std::size_t>(row)] =
        &form.Add<forms::Label>(std::string(r.deviceLabel), row, kDeviceCol, 1, 4, Picture1);
    auto& a = form.Add<forms::Label>("lblAddress", row, kAddressCol, 1, 6, Picture1);
    a.SetCaption(std::string(r.address));
    ++row;
  }
  Command2 = &form.Add<forms::CommandButton>("Command2", 13, 20, 3, 10);
  Command2->SetCaption("READ");
  Command2->SetDefault(true);
  Command1 = &form.Add<forms::CommandButton>("Command1", 13, 32, 3, 10);
  Command1->SetCaption("CANCEL");
  Command1->SetCancel(true);
  form.onLoad = [this] { Fill(); };
  Command2->onClick = [this] { Fill(); };
  Command1->onClick = [this] { form.Unload(); };
}

void ConfigMemoryDialog::Fill() {
  const Buffer& b = mf.session.buffer;
  const auto texts = ConfigMemoryBufferTexts(b.id, b.reserved, b.config);
  for (std::size_t i = 0; i < texts.size(); ++i) bufferLabels[i]->SetCaption(texts[i]);
  // Stays empty in demo mode, where the part is not read, and when the read gives nothing. All
  // eight device labels then show kNotAvailable, so no value of an earlier READ is left standing.
  std::optional<std::array<std::uint32_t, 8>> part;
  if (!mf.session.DemoMode) part = mf.deviceCommands().ReadConfigArea();
  for (std::size_t i = 0; i < deviceLabels.size(); ++i)
    deviceLabels[i]->SetCaption(part ? ConfigMemoryText((*part)[i]) : std::string(kNotAvailable));
}

void ShowConfigMemory(MainWindow& mf) {
  ConfigMemoryDialog dialog(mf);
  dialog.form.Load();
  dialog.form.ShowModal();
}

}  // namespace vornix::ui
