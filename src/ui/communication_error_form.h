// Form LE: the programmer did not answer. AUTO-DETECT asks start-up to look
// on every port, DEMO goes on without a programmer, EXIT (or closing the
// form) ends the program. When a port could not even be opened, the form
// also says why, in words the person can act on.
#pragma once

#include <string>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "link/port_discovery.h"

namespace vornix::ui {

struct CommunicationErrorForm {
  // `whyNot`: why a port could not be opened, "" when every port opened.
  CommunicationErrorForm(forms::Application& app, const std::string& whyNot);
  forms::Form form;  // LE
  forms::Label *Label1, *Label2, *Label3, *Label10, *Label4, *Label5, *Label6, *Label11, *Label7, *Label8, *Label9,
      *lblWhyNot;
  forms::CommandButton *Command2, *cmdDemo, *Command1;
  std::uint16_t autoDetectRequested = 0;
  bool demoChosen = false;  // DemoMode, for the caller to set
};

// Loads LE and shows it modally; the person's choice as start-up reads it
// (AUTO-DETECT first, then DEMO, anything else EXIT). DEMO sets demoMode.
CommunicationErrorChoice ShowCommunicationErrorForm(forms::Application& app, const std::string& whyNot, bool& demoMode);

// `text` broken at blanks into lines of at most `width` characters, joined
// by CR LF; a word longer than a line is cut.
std::string WrapText(const std::string& text, std::size_t width);

}  // namespace vornix::ui
