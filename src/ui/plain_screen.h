// The plain screen between the program's forms: cleared at start-up and around
// the communication-error form, printed on for a bad file name, and handed
// back clean (colour 7 on 0, nothing on it) when the program ends.
#pragma once

#include <string>

#include "forms/application.h"

namespace vornix::ui {

// Clears the screen now; the next form shown paints the desktop again with
// the colour roles in force.
void ClearScreen(forms::Application& app);

// RestoreScreen: colour 7 on 0 and a cleared screen, for good (the desktop
// roles stay so: whatever is shown after it, a last message, sits on a
// plain screen).
void RestoreScreen(forms::Application& app);

// `text` printed at the top of a cleared console, a beep, then a pause of one
// second that a key ends early.
void PrintAndPause(forms::Application& app, const std::string& text);

}  // namespace vornix::ui
