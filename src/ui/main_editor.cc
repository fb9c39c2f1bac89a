// The memory editor panel: the address and data fields, OK, INC and DEC, the
// ASCII entry mode, and the word being edited highlighted on the page.
#include <fmt/format.h>

#include "buffer/editor.h"
#include "forms/cp437.h"
#include "ui/fill_dialog.h"
#include "ui/main_window.h"
#include "ui/memory_pages.h"

namespace vornix::ui {

namespace {
constexpr const char* kChoosingAddress = "YES";
constexpr const char* kEnteringData = "NO";
}  // namespace

void MainWindow::WireEditor() {
  MakeHexField(app, *txtAddress);
  MakeHexField(app, *txtData);
  // The address field's tag tells OK whether an address is being chosen.
  txtAddress->onGotFocus = [this] {
    txtAddress->SetTag(kChoosingAddress);
    if (!app.LeftButtonDown()) txtAddress->SelectAll();
  };
  txtAddress->onLostFocus = [this] { txtAddress->SetTag(kEnteringData); };

  auto hexFilter = txtAddress->onKeyPress;
  txtAddress->onKeyPress = [this, hexFilter](int& ch) {
    if (ch == '+' || ch == '-') {
      const bool next = ch == '+';
      ch = 0;
      next ? EditorNext() : EditorPrevious();
      return;
    }
    hexFilter(ch);
  };
  auto dataFilter = txtData->onKeyPress;
  txtData->onKeyPress = [this, dataFilter](int& ch) {
    if (window.asciiMode) {
      // Every key is a character for the cell; backspace steps back.
      const int typed = ch;
      ch = 0;
      if (typed == 8) {
        EditorPrevious();
        return;
      }
      const auto code = typed < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(typed))
                                     : forms::UnicodeToCp437(static_cast<char32_t>(typed));
      if (!code) {
        app.Beep();  // no character of the display's code page
        return;
      }
      EditorCommit(*code);
      return;
    }
    if (ch == '+' || ch == '-') {
      const bool next = ch == '+';
      ch = 0;
      next ? EditorNext() : EditorPrevious();
      return;
    }
    dataFilter(ch);
  };

  cmdEditOK->onClick = [this] { EditorCommit(); };
  cmdINC->onClick = [this] { EditorNext(); };
  cmdDEC->onClick = [this] { EditorPrevious(); };
  chkASCIIMode->onClick = [this] {
    window.asciiMode = !window.asciiMode;
    chkASCIIMode->SetValue(window.asciiMode ? 1 : 0);
    txtData->SetFocus();
  };
  // The highlight lies over a page line: a click on it is a click on the line.
  programEditCell->onMouseDown = [this](int button, int shift, int col, int row) {
    forms::Label* line = programLines[static_cast<std::size_t>(programEditCell->Top())];
    if (line->onMouseDown) line->onMouseDown(button, shift, col + programEditCell->Left(), row);
  };
  eepromEditCell->onMouseDown = [this](int button, int shift, int col, int row) {
    forms::Label* line = eepromLines[static_cast<std::size_t>(eepromEditCell->Top())];
    if (line->onMouseDown) line->onMouseDown(button, shift, col + eepromEditCell->Left(), row);
  };
}

void MainWindow::EditorCommit(std::optional<int> typedChar) {
  const bool eepromPage = EepromPageShown();
  const std::string address = txtAddress->Text(), data = txtData->Text();
  EditorEntry entry;
  entry.addressText = address;
  entry.dataText = data;
  entry.asciiMode = window.asciiMode;
  entry.typedChar = typedChar;
  entry.choosingAddress = txtAddress->Tag() == kChoosingAddress;
  const EditorOutcome out = vornix::EditorCommit(session.buffer, eepromPage, entry);

  if (out.beep) app.Beep();
  if (out.notice) app.MessageBox(out.notice->text, forms::MsgButtons::Ok, out.notice->title);
  if (out.addressText) txtAddress->SetText(*out.addressText);
  if (out.dataText) {
    txtData->SetText(*out.dataText);
    ShowEditChar();
  }
  if (out.redraw) {
    state.unsavedAreas |= eepromPage ? stored::kEeprom : stored::kProgramSide;
    if (eepromPage) {
      DrawEepromPage();
    } else {
      FollowEditCell();
      DrawProgramPage();
      UpdateChecksum();
    }
  }
  if (out.focus == EditorField::Address) {
    txtAddress->SetFocus();
    txtAddress->SelectAll();
  } else if (out.focus == EditorField::Data && !(out.redraw && app.LeftButtonDown())) {
    txtData->SetFocus();
    txtData->SelectAll();
  }
  UpdateEditHighlight();
}

void MainWindow::EditorNext() {
  session.buffer.editAddress = EditorNextAddress(txtAddress->Text(), EditTop(session.buffer, EepromPageShown()));
  FollowEditCell();
  RefreshEditor();
}

void MainWindow::EditorPrevious() {
  session.buffer.editAddress = EditorPreviousAddress(txtAddress->Text(), EditTop(session.buffer, EepromPageShown()));
  FollowEditCell();
  RefreshEditor();
}

void MainWindow::FollowEditCell() {
  if (EepromPageShown() || !EditorOpen()) return;
  const int address = session.buffer.editAddress;
  if (address < 0 || address > session.buffer.programTop) return;
  const int line = address / kWordsPerLine;
  const int top = VScroll1->Value();
  if (line < top)
    VScroll1->SetValue(line);
  else if (line >= top + kProgramPageLines)
    VScroll1->SetValue(line - kProgramPageLines + 1);
}

void MainWindow::UpdateEditHighlight() {
  const int address = session.buffer.editAddress;
  const bool eepromPage = EepromPageShown();
  bool showProgram = false, showEeprom = false;
  if (EditorOpen() && address >= 0 && address <= EditTop(session.buffer, eepromPage)) {
    const int k = address % kWordsPerLine;
    if (eepromPage) {
      const int line = address / kWordsPerLine;
      eepromEditCell->Move(line, 6 + 3 * k, 1, 2);
      eepromEditCell->SetCaption(
          fmt::format("{:02X}", static_cast<std::uint16_t>(session.buffer.eeprom[address]) & 0xFF));
      showEeprom = true;
    } else {
      const int line = address / kWordsPerLine - VScroll1->Value();
      if (line >= 0 && line < kProgramPageLines) {
        programEditCell->Move(line, 6 + 5 * k, 1, 4);
        programEditCell->SetCaption(Hex4(static_cast<std::uint16_t>(session.buffer.program[address])));
        showProgram = true;
      }
    }
  }
  programEditCell->SetVisible(showProgram);
  eepromEditCell->SetVisible(showEeprom);
}

}  // namespace vornix::ui
