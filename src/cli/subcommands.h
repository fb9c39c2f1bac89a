// The subcommands of vornix-cli. Each prints through the Console, fills the
// JSON object of --json and returns the exit code.
#pragma once

#include "cli/cli_options.h"
#include "cli/json.h"
#include "cli/output.h"

namespace vornix::cli {

class LineSource;

// info FILE.HEX: needs no programmer.
int RunInfo(const CliOptions& options, Console& console, Json& json);

// program, verify, read, blank, erase, config and serial on one programmer.
int RunDeviceSubcommand(const CliOptions& options, Console& console, Json& json);

// production FILE.HEX on one programmer or several at once; `enter` gives
// the lines of standard input.
int RunProduction(const CliOptions& options, Console& console, Json& json, LineSource& enter);

// ports: the machine's parallel ports, who may use them, and where a
// programmer answers.
int RunPorts(const CliOptions& options, Console& console, Json& json);

}  // namespace vornix::cli
