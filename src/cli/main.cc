// vornix-cli: the host program for scripts and production benches. Hands
// the process's arguments and streams to RunCli.
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/line_source.h"
#include "cli/run_cli.h"

int main(int argc, char** argv) {
  vornix::cli::FdLineSource input(STDIN_FILENO);
  vornix::cli::CliStreams streams;
  streams.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  streams.input = &input;
  return vornix::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), streams);
}
