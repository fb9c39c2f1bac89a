// vornix-cli: the host program for scripts and production benches. Hands
// the process's arguments and streams to RunCli.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/fmt_compiled_in.h"
#include "cli/line_source.h"
#include "cli/output.h"
#include "cli/run_cli.h"
#include "cli/signals.h"

int main(int argc, char** argv) {
  vornix::cli::KeepStandardDescriptors();
  vornix::cli::InstallEndSignals();
  vornix::cli::FdLineSource input(STDIN_FILENO);
  vornix::cli::CliStreams streams;
  streams.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  streams.progressBars = vornix::cli::ProgressBarsFit(streams.errIsTerminal, std::getenv("TERM"));
  streams.input = &input;
  return vornix::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), streams);
}
