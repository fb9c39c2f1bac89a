// The shape of the --json document, version kJsonSchemaVersion (the manual
// page's JSON OUTPUT section documents it): the keys every document has, in
// this order, then the keys of its command, every one present in every
// outcome (null where the run did not get that far). Outcomes are one
// vocabulary, for the run and for each part of a production run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/json.h"

namespace vornix::cli {

// Raised whenever a key changes meaning or goes away; new keys keep it.
inline constexpr int kJsonSchemaVersion = 1;

// "schema", "command", "outcome", "exit_code", "device", "file", "error",
// "error_number", "messages".
std::span<const std::string_view> CommonJsonKeys();

// The keys of `subcommand` after the common ones.
std::span<const std::string_view> SubcommandJsonKeys(Subcommand subcommand);

// The outcome word for an exit code: "success", "failed", "bad_input",
// "no_programmer", "write_error", "interrupted".
std::string_view OutcomeWord(int exitCode);

// The document before the command runs: every key, null, but the schema,
// the command, the device, the file as given and an empty message list.
Json JsonSkeleton(const CliOptions& options);

// The document of a command line that was refused: a usage error, with no
// command known.
Json UsageErrorJson(const std::string& error);

// Whether the arguments ask for --json (before any "--"), so that even a
// refused command line answers with a document.
bool AsksForJson(const std::vector<std::string>& args);

}  // namespace vornix::cli
