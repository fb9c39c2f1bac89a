// The main window's menu tree: captions, shortcut keys and separators.
#include <fmt/format.h>

#include "ui/main_window.h"

namespace vornix::ui {

namespace key = forms::key;
using forms::kCtrl;

namespace {
int Ctrl(char letter) { return letter; }
}  // namespace

void MainWindow::BuildMenu() {
  forms::Form& f = form;

  mnuabout = &f.AddMenu("mnuabout", "&\u2261");
  mnuaboutvornix = &mnuabout->Add("mnuaboutvornix", "&About...");

  mnuFile = &f.AddMenu("mnuFile", "&File");
  mnuNew = &mnuFile->Add("mnuNew", "&New", Ctrl('N'), kCtrl);
  mnuopenfile = &mnuFile->Add("mnuopenfile", "&Open... ", key::F3);
  mnusavefile = &mnuFile->Add("mnusavefile", "&Save", key::F2);
  mnusaveas = &mnuFile->Add("mnusaveas", "Save &As...", key::F12);
  mnusep1 = &mnuFile->AddSeparator("mnusep1");
  mnushell = &mnuFile->Add("mnushell", "&DOS shell", Ctrl('D'), kCtrl);
  // "Alt-X" is part of the caption: the key itself is a rule of the forwarding controls.
  mnuexit = &mnuFile->Add("mnuexit", "E&xit         Alt-X");
  separ67 = &mnuFile->AddSeparator("separ67");
  separ67->SetVisible(false);
  for (int i = 0; i < 10; ++i) {
    const std::string caption = fmt::format("&{}:", (i + 1) % 10);
    forms::MenuItem& item = mnuFile->Add("mnuTopFiles", caption);
    item.SetIndex(i);
    item.SetVisible(false);
    mnuTopFiles[static_cast<std::size_t>(i)] = &item;
  }

  mnuEdit = &f.AddMenu("mnuEdit", "&Edit");
  mnueditbuffer = &mnuEdit->Add("mnueditbuffer", "&Edit Buffer...", key::F4);
  mnufillbuffer = &mnuEdit->Add("mnufillbuffer", "&Fill Buffer...", key::F9);
  mnuclearbuffer = &mnuEdit->Add("mnuclearbuffer", "Clear &Buffer", Ctrl('B'), kCtrl);
  mnuclearfuses = &mnuEdit->Add("mnuclearfuses", "C&lear Configuration Bits", Ctrl('L'), kCtrl);
  mnusep2 = &mnuEdit->AddSeparator("mnusep2");
  mnuEEoptions = &mnuEdit->Add("mnuEEoptions", "Data EEPROM &Memory...", Ctrl('M'), kCtrl);
  mnus4 = &mnuEdit->AddSeparator("mnus4");
  mnueditID = &mnuEdit->Add("mnueditID", "Edit &ID...", Ctrl('I'), kCtrl);
  mnuclearID = &mnuEdit->Add("mnuclearID", "Clea&r ID", Ctrl('R'), kCtrl);

  mnuprogram = &f.AddMenu("mnuprogram", "&Program");
  mnuprog = &mnuprogram->Add("mnuprog", "&Program                   ", key::F5);
  mnuprogramfuses = &mnuprogram->Add("mnuprogramfuses", "Program Con&figuration Bits    Alt-F5");
  mnuProgIDOnly = &mnuprogram->Add("mnuProgIDOnly", "Program ID &Only", Ctrl('O'), kCtrl);
  mnusep7 = &mnuprogram->AddSeparator("mnusep7");
  mnuBulkErase = &mnuprogram->Add("mnuBulkErase", "B&ulk Erase (PIC16C8X)...", key::F10);
  mnusep4 = &mnuprogram->AddSeparator("mnusep4");
  mnuverify = &mnuprogram->Add("mnuverify", "&Verify", key::F6);
  mnuverifyfuses = &mnuprogram->Add("mnuverifyfuses", "Ver&ify Configuration Bits     Alt-F6");
  mnuVerID = &mnuprogram->Add("mnuVerID", "Verify ID Onl&y", Ctrl('Y'), kCtrl);
  septver = &mnuprogram->AddSeparator("septver");
  mnublankcheck = &mnuprogram->Add("mnublankcheck", "&Blank Check", key::F7);
  sept23 = &mnuprogram->AddSeparator("sept23");
  mnuread = &mnuprogram->Add("mnuread", "&Read", key::F8);
  mnuReadConfig = &mnuprogram->Add("mnuReadConfig", "Read &Configuration Bits       Alt-F8");
  mnuReadID = &mnuprogram->Add("mnuReadID", "R&ead ID Only", Ctrl('E'), kCtrl);

  mnuDevice = &f.AddMenu("mnuDevice", "&Device");
  mnumicrocontrollers = &mnuDevice->Add("mnumicrocontrollers", "&Microcontrollers...", key::F1);

  mnuoptions = &f.AddMenu("mnuoptions", "&Options");
  mnuautopgm = &mnuoptions->Add("mnuautopgm", "&Auto-Program/Verify Data EEPROM", Ctrl('A'), kCtrl);
  mnuSmart_Vornix = &mnuoptions->Add("mnuSmart_Vornix", "Smart-Vornix Al&gorithm", Ctrl('G'), kCtrl);
  mnuTrackChecksum = &mnuoptions->Add("mnuTrackChecksum", "ID &Tracks Checksum", Ctrl('T'), kCtrl);
  mnuTopFileOptions = &mnuoptions->Add("mnuTopFileOptions", "Show Path for Top 10 &Files", Ctrl('F'), kCtrl);

  mnumiscinfo = &f.AddMenu("mnumiscinfo", "&View");
  mnucompare = &mnumiscinfo->Add("mnucompare", "Device &vs Buffer...", key::F11);
  mnureservedarea = &mnumiscinfo->Add("mnureservedarea", "&Configuration Memory...", Ctrl('C'), kCtrl);
  mnulptinfo = &mnumiscinfo->Add("mnulptinfo", "&Parallel Port Info...", Ctrl('P'), kCtrl);
  mnuSerialNumbers = &mnumiscinfo->Add("mnuSerialNumbers", "&Software/Firmware Serial #...", Ctrl('S'), kCtrl);
  mnuinfoAbout = &mnumiscinfo->Add("mnuinfoAbout", "&About...");
}

}  // namespace vornix::ui
