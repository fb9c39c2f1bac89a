// The commands that talk to one programmer: program, verify, read, blank,
// erase, config and serial. Each runs the window's operation on a session of
// its own, with the console operator answering the forms' questions, and
// judges the outcome by what the operation showed.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "buffer/buffer_ops.h"
#include "buffer/checksum.h"
#include "cli/config_text.h"
#include "cli/console_operator.h"
#include "cli/differences.h"
#include "cli/hex_input.h"
#include "cli/part_report.h"
#include "cli/ports.h"
#include "cli/subcommands.h"
#include "cli/verdict.h"
#include "core/program_state.h"
#include "hexfile/hex_writer.h"
#include "hexio/hex_files.h"
#include "operations/operations.h"
#include "operations/texts.h"
#include "platform/files.h"

namespace vornix::cli {

namespace {

Json Lines(const std::vector<std::string>& lines) {
  Json j = Json::MakeArray();
  for (const std::string& l : lines) j.Push(l);
  return j;
}

// Prints the lines of a command's report: always on failure, and on success
// unless --quiet; on standard error when standard output carries a file.
void Emit(Console& console, const std::vector<std::string>& lines, bool show, bool toErr) {
  if (!show) return;
  for (const std::string& l : lines) toErr ? console.Err(l) : console.Out(l);
}

// Why a file cannot be written at `path`: its directory is missing or is
// not one. Empty when the directory is there.
std::string WhyNotWritable(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) return {};
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  return {};
}

struct DeviceRun {
  const CliOptions& options;
  Console& console;
  Json& json;
  Session& session;
  ConsoleOperator& op;

  const DeviceInfo& device() const { return session.CurrentDevice(); }
  bool show(int code) const { return code != kExitSuccess || !options.quiet; }
  // read -: standard output carries the HEX file, the report goes to standard error.
  bool toStdout() const { return options.subcommand == Subcommand::Read && options.file == kStandardStream; }

  // The messages of the operation and the JSON fields every command has.
  void Report(int code, std::vector<std::string> extra = {}) {
    std::vector<std::string> lines = op.record().lines;
    lines.insert(lines.end(), extra.begin(), extra.end());
    Emit(console, lines, show(code), toStdout());
    json.Set("messages", Lines(lines));
  }

  // The difference report after a failed verify or programming: the words
  // the deciding compare saw.
  std::vector<std::string> Differences(std::string_view title, const Outcome& outcome) {
    json.Set("areas", DifferencesJson(outcome, options.verbose));
    json.Set("first_difference", FirstDifferenceJson(outcome));
    return DifferenceLines(title, outcome, device(), options.verbose);
  }

  void FailingAreas(const Outcome& outcome) {
    if (!outcome.failed.empty()) json.Set("failing_areas", Lines(FailedAreaNames(outcome)));
  }

  // The operations that cover the areas asked for: the whole part (its
  // data EEPROM as asked), the data EEPROM alone, or the ID and the
  // configuration word on their own; they stop at the first that does not
  // succeed.
  Outcome OnAreas(Outcome (*whole)(Session&, Operator&, Memory), Outcome (*id)(Session&, Operator&),
                  Outcome (*config)(Session&, Operator&)) {
    const unsigned areas = options.areas;
    if ((areas & area::kProgramMemory) != 0) {
      session.autoProgramEeprom = (areas & area::kEeprom) != 0;
      session.verifyDataEeprom = (areas & area::kEeprom) != 0;
      return whole(session, op, Memory::Program);
    }
    if (areas == area::kEeprom) return whole(session, op, Memory::DataEeprom);
    Outcome outcome;
    if ((areas & area::kId) != 0) outcome = id(session, op);
    if (outcome.succeeded() && (areas & area::kConfig) != 0) outcome = config(session, op);
    return outcome;
  }

  int Program() {
    session.smartAlgorithm = options.smart;
    const Outcome outcome = OnAreas(ProgramDevice, ProgramIdOnly, ProgramConfigBits);
    const Verdict v = JudgeProgram(outcome);
    FailingAreas(outcome);
    if (!v.reason.empty()) json.Set("reason", v.reason);
    std::vector<std::string> extra;
    if (outcome.ending == Ending::Failed) extra = Differences("PROGRAM DEVICE", outcome);
    if (v.code == kExitPartFailed && extra.empty() && op.record().lines.empty())
      extra.push_back(fmt::format("PROGRAM DEVICE: {}", v.reason));
    Report(v.code, extra);
    return v.code;
  }

  int Verify() {
    const Outcome outcome = OnAreas(VerifyDevice, VerifyIdOnly, VerifyConfigBits);
    const Verdict v = JudgeVerify(outcome);
    FailingAreas(outcome);
    if (!v.reason.empty()) json.Set("reason", v.reason);
    std::vector<std::string> extra;
    if (outcome.ending == Ending::Failed) extra = Differences("VERIFY", outcome);
    Report(v.code, extra);
    return v.code;
  }

  int Read() {
    if (ReadDevice(session, op, Memory::Program).ending != Ending::Success) {
      Report(kExitNoProgrammer);
      return kExitNoProgrammer;
    }
    // The file holds the areas asked for; the others stay erased.
    Buffer& b = session.buffer;
    if ((options.areas & area::kProgramMemory) == 0) (void)EraseProgram(b);
    if ((options.areas & area::kId) == 0) (void)ClearId(b, false);
    if ((options.areas & area::kConfig) == 0) b.config = kErasedConfig;
    if ((options.areas & area::kEeprom) == 0) (void)EraseEeprom(b);
    std::vector<std::string> extra;
    if (toStdout()) {
      console.OutText(FormatHexRecords(session.buffer, device(), false));
      session.protectChoice = ConfigToControls(session.buffer.config, device()).protect;
      const std::string sum = ChecksumText(SessionChecksum(session));
      extra.push_back(fmt::format("READ: PIC{} read onto standard output, checksum {}", session.deviceName, sum));
      Report(kExitSuccess, extra);
      return kExitSuccess;
    }
    const auto target = ResolveForSaving(options.file);
    const HexSaveResult saved =
        SaveHexFileAt(target.ok() ? *target : options.file, options.file, session.buffer, device(), false, false, {});
    int code = kExitSuccess;
    if (saved.error || !saved.written) {
      const RunTimeError e = saved.error ? *saved.error : target.ok() ? RunTimeError{} : target.error();
      extra.push_back(fmt::format("ERROR {}: {}", e.number, e.text));
      code = kExitUsage;
    } else {
      session.protectChoice = ConfigToControls(session.buffer.config, device()).protect;
      const std::string sum = ChecksumText(SessionChecksum(session));
      extra.push_back(fmt::format("READ: PIC{} read into {}, checksum {}", session.deviceName, saved.fileName, sum));
      json.Set("checksum", sum);
      json.Set("id", JoinedIdText(session.buffer));
    }
    Report(code, extra);
    return code;
  }

  int Blank() {
    const Outcome outcome = BlankCheckDevice(session, op, Memory::Program);
    const Verdict v = JudgeBlankCheck(outcome);
    FailingAreas(outcome);
    std::vector<std::string> extra;
    if (v.code == kExitPartFailed && outcome.failed.empty()) extra.push_back("BLANK CHECK: " + v.reason);
    Report(v.code, extra);
    return v.code;
  }

  int Erase() {
    const Outcome outcome = BulkErase(session, op);
    const OperatorRecord& r = op.record();
    if (outcome.ending == Ending::CommunicationFailure) {
      Report(kExitNoProgrammer);
      return kExitNoProgrammer;
    }
    std::vector<std::string> extra;
    int code = kExitSuccess;
    if (outcome.ending == Ending::DeclinedUnprotect) {
      extra.push_back("BULK ERASE: not erased: the part is code-protected; erase all disables the protection");
      code = kExitPartFailed;
    } else {
      // In EraseArea order; disabling the protection clears the whole part.
      static constexpr const char* kWhat[] = {"program memory", "the data EEPROM", "the whole part"};
      const char* what = r.unprotectAnswer ? kWhat[2] : kWhat[static_cast<int>(options.eraseArea)];
      extra.push_back(
          fmt::format("BULK ERASE: sent the erase sequence for {}; the blank command checks the part", what));
    }
    Report(code, extra);
    return code;
  }

  int Config() {
    const std::optional<DeviceConfigImage> image = ReadConfigMemory(session, op);
    if (!image) {
      Report(kExitNoProgrammer);
      return kExitNoProgrammer;
    }
    std::vector<std::string> lines;
    Json words = Json::MakeObject();
    for (std::size_t k = 0; k < 8; ++k) {
      const ConfigMemoryRow& row = ConfigMemoryRows()[k];
      lines.push_back(fmt::format("{} {}  ({})", row.parameter, ConfigMemoryText(image->words[k]), row.address));
      // The JSON's one address style: four hex digits, as everywhere else.
      words.Set(AddressText(0x2000 + static_cast<int>(k)), ConfigMemoryText(image->words[k]));
    }
    const auto fields = DecodeConfigWord(image->config(), device());
    lines.push_back(
        fmt::format("Configuration word {:04X} on the PIC{}:", image->config() & 0x3FFF, session.deviceName));
    for (const std::string& l : ConfigFieldLines(fields)) lines.push_back(l);
    for (const std::string& l : lines) console.Out(l);
    json.Set("words", std::move(words));
    json.Set("config", ConfigJson(image->config(), fields));
    Report(kExitSuccess);
    return kExitSuccess;
  }

  int Serial() {
    const std::optional<std::uint16_t> serial = ReadSerialNumber(session, op);
    if (!serial) {
      Report(kExitNoProgrammer);
      return kExitNoProgrammer;
    }
    console.Out(fmt::format("Software serial #: {}", kSoftwareSerialNumber));
    console.Out(fmt::format("Firmware serial #: {}", *serial));
    json.Set("software_serial", static_cast<int>(kSoftwareSerialNumber));
    json.Set("firmware_serial", static_cast<int>(*serial));
    Report(kExitSuccess);
    return kExitSuccess;
  }
};

}  // namespace

int RunDeviceSubcommand(const CliOptions& options, Console& console, Json& json) {
  const DeviceInfo& device = options.device != nullptr ? *options.device : DeviceAt(kDefaultDeviceIndex);
  Session session;
  PrepareSession(session, device);

  // A bad file is refused before the programmer is touched.
  if (options.subcommand == Subcommand::Program || options.subcommand == Subcommand::Verify) {
    const HexInput input = LoadHexInto(session, options.file);
    ShowLoad(input, console, json);
    if (!input.usable) {
      json.Set("messages", Lines(input.lines));
      return kExitUsage;
    }
    if (options.id) ApplyIdOption(session, *options.id);
    json.Set("checksum", ChecksumText(SessionChecksum(session)));
    json.Set("id", JoinedIdText(session.buffer));
  }

  // Nothing is read from a part that has nowhere to go.
  if (options.subcommand == Subcommand::Read && options.file != kStandardStream) {
    if (const std::string why = WhyNotWritable(options.file); !why.empty()) {
      const std::string error = fmt::format("{}: {}", options.file, why);
      console.Err("vornix-cli: " + error);
      json.Set("error", error);
      json.Set("error_number", runtime_error::kPathNotFound);
      return kExitUsage;
    }
  }

  auto ports = CliPorts::Build(options);
  if (!ports) {
    console.Err(fmt::format("vornix-cli: {}", ports.error()));
    json.Set("error", ports.error());
    return kExitUsage;
  }
  console.SetSlots({}, true);
  const LinkOutcome link =
      StartSessionLink(session, **ports, options.lpts.empty() ? 0 : options.lpts.front(), options.standard);
  if (!link.linked) {
    console.Err(fmt::format("vornix-cli: {}", link.why));
    json.Set("error", link.why);
    return kExitNoProgrammer;
  }
  json.Set("port", fmt::format("LPT{}", session.link.lptNumber));
  json.Set("port_type", link.portType);

  OperatorAnswers answers;
  answers.patch = options.patch;
  // Erasing all of a protected part is what disabling the protection does.
  answers.unprotect = options.subcommand == Subcommand::Erase && options.eraseArea == EraseArea::All;
  static constexpr BulkEraseChoice kChoices[] = {BulkEraseChoice::ProgramOnly, BulkEraseChoice::DataOnly,
                                                 BulkEraseChoice::Entire};
  answers.erase = kChoices[static_cast<int>(options.eraseArea)];
  ConsoleOperator op(console, 0, answers);
  DeviceRun run{options, console, json, session, op};

  // However the command ends, an interrupted one included, the programmer
  // is powered down.
  struct PowerDownAtEnd {
    Session& session;
    Console& console;
    ~PowerDownAtEnd() {
      console.EndProgress();
      for (const std::string& line : PowerDown(session)) console.Err(line);
    }
  } powerDown{session, console};

  int code = kExitUsage;
  switch (options.subcommand) {
    case Subcommand::Program: code = run.Program(); break;
    case Subcommand::Verify: code = run.Verify(); break;
    case Subcommand::Read: code = run.Read(); break;
    case Subcommand::Blank: code = run.Blank(); break;
    case Subcommand::Erase: code = run.Erase(); break;
    case Subcommand::Config: code = run.Config(); break;
    case Subcommand::Serial: code = run.Serial(); break;
    case Subcommand::Info:
    case Subcommand::Production:
    case Subcommand::Ports: break;
  }
  return code;
}

}  // namespace vornix::cli
