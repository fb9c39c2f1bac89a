/*
 * Lays out the --json document before its values are known. Skeleton enters the common keys as
 * null, JsonSkeleton fills in what the options tell and appends the keys of the subcommand, and
 * UsageErrorJson stops at the common ones. Because Json::Set replaces in place, a command that
 * fills a listed key later does not move it.
 */
#include "cli/json_schema.h"

#include <array>

namespace vornix::cli {

namespace {

using namespace std::string_view_literals;

// The order here is the order in the document. The arrays have static storage, so the spans handed
// out below stay valid.
constexpr std::array kCommon = {"schema"sv, "command"sv, "outcome"sv,      "exit_code"sv, "device"sv,
                                "file"sv,   "error"sv,   "error_number"sv, "messages"sv};

// RunInfo sets these names. A key set there but not listed here would land at the end of the
// document, and only in runs that reach it.
constexpr std::array kInfo = {"program_words"sv,
                              "program_words_not_erased"sv,
                              "eeprom_bytes_not_erased"sv,
                              "checksum"sv,
                              "protection"sv,
                              "checksums"sv,
                              "id"sv,
                              "config"sv};
constexpr std::array kProgramVerify = {"port"sv,   "port_type"sv,     "checksum"sv, "id"sv,
                                       "reason"sv, "failing_areas"sv, "areas"sv,    "first_difference"sv};
constexpr std::array kRead = {"port"sv, "port_type"sv, "checksum"sv, "id"sv};
constexpr std::array kBlank = {"port"sv, "port_type"sv, "reason"sv, "failing_areas"sv};
constexpr std::array kErase = {"port"sv, "port_type"sv};
constexpr std::array kConfig = {"port"sv, "port_type"sv, "words"sv, "config"sv};
constexpr std::array kSerial = {"port"sv, "port_type"sv, "software_serial"sv, "firmware_serial"sv};
constexpr std::array kProduction = {"checksum"sv, "count"sv, "passed"sv, "failed"sv, "parts"sv, "summary"sv};
constexpr std::array kPorts = {"ports"sv};

}  // namespace

std::span<const std::string_view> CommonJsonKeys() { return kCommon; }

std::span<const std::string_view> SubcommandJsonKeys(Subcommand subcommand) {
  switch (subcommand) {
    case Subcommand::Info: return kInfo;
    case Subcommand::Program:
    case Subcommand::Verify: return kProgramVerify;
    case Subcommand::Read: return kRead;
    case Subcommand::Blank: return kBlank;
    case Subcommand::Erase: return kErase;
    case Subcommand::Config: return kConfig;
    case Subcommand::Serial: return kSerial;
    case Subcommand::Production: return kProduction;
    case Subcommand::Ports: return kPorts;
  }
  // Reached only by a value outside the enumerators, which gets no keys of its own.
  return {};
}

std::string_view OutcomeWord(int exitCode) {
  switch (exitCode) {
    case kExitSuccess: return "success";
    case kExitPartFailed: return "failed";
    case kExitUsage: return "bad_input";
    case kExitNoProgrammer: return "no_programmer";
    case kExitWriteError: return "write_error";
  }
  // Codes above 128 follow the shell's convention of 128 plus the signal number: 130 is SIGINT (2)
  // and gives "interrupted". 128 itself and other unlisted codes give "failed".
  return exitCode > 128 ? "interrupted" : "failed";
}

namespace {

Json Skeleton() {
  Json j = Json::MakeObject();
  // All keys go in as null first; the two calls after the loop then replace values without
  // changing the order.
  for (std::string_view key : kCommon) j.Set(std::string(key), Json());
  j.Set("schema", kJsonSchemaVersion);
  j.Set("messages", Json::MakeArray());
  return j;
}

}  // namespace

Json JsonSkeleton(const CliOptions& options) {
  Json j = Skeleton();
  j.Set("command", std::string(SubcommandName(options.subcommand)));
  if (options.device != nullptr) j.Set("device", std::string(options.device->name));
  // Without a file the key keeps its null instead of becoming an empty string.
  if (!options.file.empty()) j.Set("file", options.file);
  // These lists share no name with kCommon; a shared one would be reset to null here.
  for (std::string_view key : SubcommandJsonKeys(options.subcommand)) j.Set(std::string(key), Json());
  return j;
}

Json UsageErrorJson(const std::string& error) {
  Json j = Skeleton();
  j.Set("outcome", std::string(OutcomeWord(kExitUsage)));
  j.Set("exit_code", kExitUsage);
  j.Set("error", error);
  return j;
}

// Compares whole words without parsing, so it also works on arguments the option parser refuses.
// For "--" followed by "--json" the answer is false.
bool AsksForJson(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--json") return true;
  }
  return false;
}

}  // namespace vornix::cli
