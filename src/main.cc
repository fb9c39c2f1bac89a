// vornix: the host program. Takes out its own "--" options, builds the port
// they ask for, then runs start-up and the main window on the terminal until
// the user leaves it. Exit status: 0 after a normal exit, 1 when start-up
// ended the program, 2 for a usage error (a terminal it cannot use among
// them), 128 + the signal when SIGTERM, SIGHUP, SIGINT or SIGQUIT ended it
// (after the exit steps). Any other signal that ends it does so as its
// default action would, with the terminal given back first.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "base/fmt_compiled_in.h"
#include "base/printable.h"
#include "base/version.h"
#include "core/direct_io_privilege.h"
#include "core/port_source.h"
#include "core/program_options.h"
#include "core/start_up.h"
#include "forms/terminal_backend.h"
#include "forms/terminal_restore.h"
#include "platform/files.h"
#include "ui/app.h"

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Before anything else: installed set-ID for direct port I/O, the program
  // keeps that privilege only when --port=direct asks for it, and then only
  // until PortSource::Build has the ports; up to there nothing touches a
  // file or the terminal.
  auto privilege = vornix::Privilege::AtStart(args);
  if (!privilege.ok()) {
    std::fprintf(stderr, "vornix: %s\n", privilege.error().c_str());
    return 1;
  }
  const auto parsed = vornix::ParseProgramOptions(args);
  if (!parsed.ok() || parsed->help || parsed->version) {
    if (auto dropped = privilege->Drop(); !dropped.ok()) {
      std::fprintf(stderr, "vornix: %s\n", dropped.error().c_str());
      return 1;
    }
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s\n", parsed.error().c_str());
    return kUsageError;
  }
  const vornix::ProgramOptions& options = *parsed;
  if (options.help) {
    std::fputs(vornix::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vornix %s\n", vornix::kVersion);
    return 0;
  }
  // Without a keyboard on standard input the window could never be left.
  if (!::isatty(STDIN_FILENO)) {
    std::fputs(
        "vornix: standard input is not a terminal: vornix is a full-screen program and\n"
        "reads its keys from the terminal (try vornix --help)\n",
        stderr);
    return kUsageError;
  }
  // Closed, the screen would go into whatever file takes descriptor 1 (the
  // wire log); a pipe or a file would take it where nobody sees it.
  if (!::isatty(STDOUT_FILENO)) {
    std::fputs(
        "vornix: standard output is not a terminal: vornix is a full-screen program and\n"
        "draws its window on the terminal (try vornix --help)\n",
        stderr);
    return kUsageError;
  }
  // A simulator option that cannot be honoured (a missing image, a state
  // file that cannot be read) is refused like any other bad option.
  auto source = vornix::PortSource::Build(options, "/", *privilege, vornix::RealDirectIoSyscalls());
  if (!source.ok()) {
    std::fprintf(stderr, "vornix: %s\n", source.error().c_str());
    return kUsageError;
  }
  const auto cwd = vornix::CurrentDirectory();
  if (!cwd.ok()) {
    std::fprintf(stderr, "vornix: the current directory cannot be read: %s\n", cwd.error().text.c_str());
    return 1;
  }

  vornix::StartUpInput input;
  input.commandLine = options.commandLine;
  input.currentDirectory = *cwd;
  input.userDirectories = vornix::UserDirectoriesOfProcess();
  input.hexFile = options.file;
  input.ports = (*source)->table();
  input.opener = &(*source)->opener();
  input.clock = (*source)->clock();

  std::string failure;
  std::vector<std::string> notes;
  int code = 0;
  try {
    // The backend gives the terminal back when it goes out of scope, also on
    // an exception; the messages are printed after that.
    vornix::forms::TerminalBackend terminal;
    vornix::ui::VornixApp program(terminal);
    code = program.StartUp(input);
    // The exit steps are done; what follows (the terminal given back, the
    // wire log and the simulator's state written as the ports close) must
    // not be cut short by a signal that asks for what is under way.
    vornix::forms::TerminalRestore::HoldEndRequests();
    notes = std::move(program.endNotes);
  } catch (const vornix::forms::TerminalTypeRefused& e) {
    // A terminal that cannot show the window, refused before anything was
    // drawn on it.
    std::fprintf(stderr, "vornix: %s\n", e.what());
    return kUsageError;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    // The text may quote the environment (an unknown TERM): shown, not obeyed.
    std::fprintf(stderr, "vornix: %s\n", vornix::Printable(failure).c_str());
    return 1;
  }
  if (code > 128)
    if (const char* name = sigabbrev_np(code - 128)) std::fprintf(stderr, "vornix: ended by SIG%s\n", name);
  for (const std::string& note : notes) std::fprintf(stderr, "vornix: %s\n", note.c_str());
  // The no-ports form can only say that there are none; this says why.
  if (const std::string why = (*source)->NoPortReason(); !why.empty())
    std::fprintf(stderr, "vornix: %s\n", why.c_str());
  return code;
}
