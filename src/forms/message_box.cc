// The message box: a centred modal form of text lines and OK (or OK and
// Cancel), made afresh for each message.
#include <algorithm>

#include <fmt/format.h>

#include "forms/application.h"
#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::forms {

// The click handlers store the answer in a local and unload the form; it is returned once
// ShowModal comes back. They capture that local and the form by reference, so both must live until
// then.
MsgResult Application::MessageBox(std::string_view text, MsgButtons buttons, std::string_view title) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::string s(text);
  for (;;) {
    std::size_t p = s.find('\n', start);
    // Empty text still gives one blank line, and "a\n" gives "a" and a blank one.
    std::string line = s.substr(start, p == std::string::npos ? std::string::npos : p - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(Utf32(l).size()));
  bool two = buttons == MsgButtons::OkCancel;
  int buttonsWidth = two ? 6 + 2 + 10 : 6;  // "< OK >" "< Cancel >"
  // Two buttons need 18 columns, so the box is at least 22 wide; with OK alone the floor of 20
  // applies.
  int width = std::max({textWidth + 4, static_cast<int>(Utf32(title).size()) + 4, buttonsWidth + 4, 20});
  width = std::min(width, kScreenCols);
  int n = static_cast<int>(lines.size());
  int height = std::min(n + 5, kScreenRows);
  Form box(*this, "MsgBox", (kScreenRows - height) / 2, (kScreenCols - width) / 2, height, width);
  box.SetCaption(std::string(title));
  box.SetColours(0, 7);
  for (int i = 0; i < n; ++i) {
    auto& l = box.Add<Label>(fmt::format("Line{}", i), i + 1, 1, 1, width - 3);
    // Texts are shown literally: no access letters in a message.
    std::string literal;
    for (char ch : lines[static_cast<std::size_t>(i)]) {
      literal.push_back(ch);
      // Doubled only in the caption: the width was measured on the undoubled lines.
      if (ch == '&') literal.push_back('&');
    }
    l.SetCaption(literal);
  }
  // Closing the box without a click leaves this value, so a two-button box then counts as
  // cancelled.
  MsgResult result = two ? MsgResult::Cancel : MsgResult::Ok;
  int inner = width - 2;
  // At width 22 with two buttons: inner 20, col 1, so OK takes columns 1 to 6 and Cancel starts at
  // 9.
  int col = (inner - buttonsWidth) / 2;
  auto& ok = box.Add<CommandButton>("cmdOK", n + 2, col, 1, 6);
  ok.SetCaption("OK");
  ok.SetDefault(true);
  ok.onClick = [&] {
    result = MsgResult::Ok;
    box.Unload();
  };
  if (two) {
    auto& cancel = box.Add<CommandButton>("cmdCancel", n + 2, col + 8, 1, 10);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    cancel.onClick = [&] {
      result = MsgResult::Cancel;
      box.Unload();
    };
  } else {
    // A lone OK takes both roles, default and cancel.
    ok.SetCancel(true);
  }
  box.ShowModal();
  return result;
}

}  // namespace vornix::forms
