// vornix-cli: the host program for scripts and production benches. Hands
// the process's arguments and streams to RunCli.
#include <unistd.h>

#include <string>
#include <vector>

// A script starts the program many times a run, and then loading shared
// libraries is most of what a short command costs. So fmt's implementation
// is compiled in here, as fmt's own library source does it, and the C++
// runtime is linked in (CMakeLists.txt): the program loads no shared library
// but the C library.
#include <fmt/format.h>
#include <fmt/format-inl.h>

FMT_BEGIN_NAMESPACE
namespace detail {
template auto thousands_sep_impl<char>(locale_ref) -> thousands_sep_result<char>;
template auto decimal_point_impl<char>(locale_ref) -> char;
}  // namespace detail
FMT_END_NAMESPACE

#include <cstdlib>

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
