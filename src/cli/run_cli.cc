/*
 * Runs one command line from arguments to exit code. Bad arguments, help and version are answered
 * at once; otherwise the chosen subcommand runs with a console and a JSON object that it fills in.
 * Exceptions become exit codes here, and an end by signal is applied after them. The JSON is
 * printed last, so that it carries the final outcome, and a failure to write the output can still
 * change the code returned.
 */
#include "cli/run_cli.h"

#include <exception>

#include <fmt/format.h>

#include "base/end_request.h"
#include "base/version.h"
#include "cli/cli_options.h"
#include "cli/console_operator.h"
#include "cli/json.h"
#include "cli/json_schema.h"
#include "cli/line_source.h"
#include "cli/output.h"
#include "cli/signals.h"
#include "cli/subcommands.h"
#include "link/communication_failure.h"

namespace vornix::cli {

namespace {

// A source with no lines that has already ended.
class NoInput final : public LineSource {
 public:
  void Start() override {}
  std::uint64_t lines() override { return 0; }
  // Reporting the end at once keeps a production that waits for Enter alone from waiting forever.
  bool ended() override { return true; }
  bool WaitBeyond(std::uint64_t, std::chrono::milliseconds) override { return false; }
  bool interactive() override { return false; }
};

}  // namespace

int RunCli(const std::vector<std::string>& args, const CliStreams& streams) {
  auto parsed = ParseCliOptions(args);
  if (!parsed) {
    Console console(streams.out, streams.err, ProgressMode::None, true);
    console.Err(fmt::format("vornix-cli: {}", parsed.error()));
    // There are no parsed options to ask, so the raw arguments decide whether the error also goes
    // out as JSON.
    if (AsksForJson(args)) console.OutText(UsageErrorJson(parsed.error()).Dump() + "\n");
    return console.outError() != 0 ? kExitWriteError : kExitUsage;
  }
  const CliOptions& options = *parsed;
  if (options.help || options.version) {
    Console console(streams.out, streams.err, ProgressMode::None, true);
    console.OutText(options.help ? CliUsageText() : fmt::format("vornix-cli {}\n", kVersion));
    return console.outError() != 0 ? kExitWriteError : kExitSuccess;
  }

  const ProgressMode mode = options.quiet          ? ProgressMode::None
                            : streams.progressBars ? ProgressMode::Bar
                                                   : ProgressMode::Lines;
  Console console(streams.out, streams.err, mode, !options.json,
                  streams.errIsTerminal ? TerminalWidth(streams.err) : 80);
  // Made before the subcommand runs, so that there is an object to print even if it throws.
  Json json = JsonSkeleton(options);

  NoInput noInput;
  LineSource& input = streams.input != nullptr ? *streams.input : noInput;
  int code = kExitUsage;
  try {
    switch (options.subcommand) {
      case Subcommand::Info: code = RunInfo(options, console, json); break;
      case Subcommand::Production: code = RunProduction(options, console, json, input); break;
      case Subcommand::Ports: code = RunPorts(options, console, json); break;
      default: code = RunDeviceSubcommand(options, console, json); break;
    }
  } catch (const CommunicationFailure& e) {
    // One of the front end's own exchanges stalled (the operations catch
    // theirs and say so themselves), or was unwound by an end request.
    console.EndProgress();
    // When an end request unwound the exchange, nothing is reported here; the signal is named
    // further down.
    if (InterruptedText().empty()) {
      console.Out(fmt::format("{}: {}", kCommunicationFailureTitle, e.what()));
      json.Set("error", fmt::format("communication failure: {}", e.what()));
    }
    code = kExitNoProgrammer;
  } catch (const std::exception& e) {
    // A programming error: said plainly rather than hidden.
    console.EndProgress();
    console.Err(fmt::format("vornix-cli: internal error: {}", e.what()));
    json.Set("error", fmt::format("internal error: {}", e.what()));
    code = kExitNoProgrammer;
  }
  console.EndProgress();
  const int ending = EndRequested();
  if (ending > 0) {
    // The signal's code replaces whatever the subcommand returned, and its text replaces an error
    // set earlier.
    code = ExitCodeForEnd(ending);
    console.Err(fmt::format("vornix-cli: ended by {}", SignalName(ending)));
    json.Set("error", fmt::format("ended by {}", SignalName(ending)));
  }
  if (options.json) {
    json.Set("outcome", std::string(OutcomeWord(code)));
    json.Set("exit_code", code);
    console.OutText(json.Dump() + "\n");
  }
  // Checked after the JSON is out, so a failure to write that counts too. A run that was asked to
  // end keeps its code.
  if (console.outError() != 0 && ending == 0) code = kExitWriteError;
  return code;
}

}  // namespace vornix::cli
