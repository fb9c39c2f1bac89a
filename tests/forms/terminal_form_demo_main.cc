// A small form of the forms facility on the terminal backend: a menu, a
// label and a button, for the end-to-end test. Every action writes what
// happened into the label; one menu item opens a modal message box.
#include <cstdio>

#include <fmt/format.h>

#include "base/end_request.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/painter.h"
#include "forms/terminal_backend.h"

using namespace vornix::forms;

int main() {
  try {
    TerminalBackend backend;
    Application app(backend);
    Form form(app, "FD", 0, 0, kScreenRows, kScreenCols);
    form.SetBorder(BorderStyle::Double);
    form.SetCaption(" FORM DEMO ");
    form.SetColours(7, 6);

    auto& label = form.Add<Label>("lblStatus", 4, 2, 1, 40);
    label.SetCaption("WAITING");
    int presses = 0;
    auto& button = form.Add<CommandButton>("cmdPress", 6, 2, 3, 12);
    button.SetCaption("&PRESS");
    button.onClick = [&] { label.SetCaption(fmt::format("PRESSED {}", ++presses)); };

    auto& file = form.AddMenu("mnuFile", "&File");
    file.Add("mnuHello", "&Hello", key::F5).onClick = [&] { label.SetCaption("HELLO FROM F5"); };
    file.Add("mnuEditID", "Edit &ID...", 'I', kCtrl).onClick = [&] { label.SetCaption("CTRL+I"); };
    file.Add("mnuConfig", "Program &Configuration", key::F5, kAlt).onClick = [&] { label.SetCaption("ALT+F5"); };
    file.Add("mnuMessage", "&Message").onClick = [&] {
      app.MessageBox("A MODAL MESSAGE", MsgButtons::Ok, "NOTE");
      label.SetCaption("MESSAGE CLOSED");
    };
    file.AddSeparator("mnuSep");
    file.Add("mnuExit", "E&xit").onClick = [&] { form.Unload(); };

    form.ShowModal();
    return 0;
  } catch (const EndOfProgram& end) {
    return vornix::ExitCodeForEnd(end.reason);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "form demo: %s\n", e.what());
    return 3;
  }
}
