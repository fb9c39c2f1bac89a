// vornix: the host program. Takes out its own "--" options, then runs the
// main window on the terminal until the user leaves it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "forms/terminal_backend.h"
#include "ui/app.h"
#include "ui/program_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vornix::ui::ProgramOptions options = vornix::ui::ParseProgramOptions(args);
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s\n", options.error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(vornix::ui::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("vornix 2.3");
    return 0;
  }
  std::string failure;
  try {
    // The backend gives the terminal back when it goes out of scope, also on
    // an exception; the message is printed after that.
    vornix::forms::TerminalBackend terminal;
    vornix::ui::VornixApp program(terminal);
    program.state.commandLine = options.commandLine;
    program.StartUp();
    program.Run();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "vornix: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
