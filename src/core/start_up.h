// The start-up steps that are not forms: the port table and the link, and the
// device asked for put into force on the session. The window applies what
// they return to its controls and shows what they have to say.
#pragma once

#include <string>

#include "core/port_source.h"
#include "core/program_state.h"
#include "device/config_word.h"

namespace vornix {

// What the link's start-up leaves for the person: nothing when the
// programmer answered; otherwise the program runs in DemoMode and `notice`
// says why, in words a person can act on.
struct LinkStartUp {
  bool linked = false;
  std::string title;
  std::string notice;  // lines joined by CR LF
};

// Reads the port table into state.lptBase, then finds the programmer on
// state.portChoice (0: the first port that answers) and the port type. A
// port table without ports, a port that does not exist or a programmer that
// does not answer leaves DemoMode set. Nothing is sent in DemoMode later on.
LinkStartUp StartLink(ProgramState& state, PortSource& source);

// SelectRequestedDevice on the session: the device, its name and sizes, the
// ID (cleared for the label, erased for the part) unless the settings gave
// one, the buffer erased. The window shows the returned selection.
DeviceSelection StartUpDevice(ProgramState& state);

}  // namespace vornix
