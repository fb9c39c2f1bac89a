#include "cli/verdict.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "cli/cli_options.h"
#include "cli/message_lines.h"

namespace vornix::cli {

namespace {

Verdict Failed(std::string reason, bool wrote) { return {kExitPartFailed, std::move(reason), wrote}; }

// "programming error: program memory" from the "[PROGRAM MEMORY area]"
// line of a PROGRAMMING ERROR message.
std::optional<std::string> ProgrammingError(const OperatorRecord& record) {
  for (const ShownMessage& m : record.messages) {
    if (Trimmed(m.title).find("PROGRAMMING ERROR") == std::string::npos) continue;
    for (const std::string& line : MessageLines(m.text)) {
      if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
      std::string area = line.substr(1, line.size() - 2);
      if (area.ends_with(" area")) area.resize(area.size() - 5);
      for (char& c : area) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (area == "id" || area == "data eeprom") area = area == "id" ? "ID" : "data EEPROM";
      return fmt::format("programming error: {}", area);
    }
    return std::string("programming error");
  }
  return std::nullopt;
}

}  // namespace

Verdict JudgeProgram(const OperatorRecord& record, const OperationResults& results) {
  if (record.communicationFailure) return {kExitNoProgrammer, "communication failure", true};
  if (record.codeProtected) return Failed("code-protected", false);
  if (record.patchAnswer && !*record.patchAnswer) return Failed("not blank", false);
  if (record.Find(kProgramDeviceTitle) != nullptr) return {kExitSuccess, "", true};
  if (auto e = ProgrammingError(record)) return Failed(*e, true);
  if (record.verifyErrors) return Failed(fmt::format("verify error: {}", fmt::join(*record.verifyErrors, ", ")), true);
  return Failed(fmt::format("not confirmed (programming status {})", results.programStatus), true);
}

Verdict JudgeVerify(const OperatorRecord& record) {
  if (record.communicationFailure) return {kExitNoProgrammer, "communication failure", false};
  if (record.Find(kVerifyTitle) != nullptr) return {kExitSuccess, "", false};
  if (record.verifyErrors) return Failed(fmt::format("verify error: {}", fmt::join(*record.verifyErrors, ", ")), false);
  return Failed("not verified", false);
}

Verdict JudgeBlankCheck(const OperatorRecord& record, const OperationResults& results) {
  if (record.communicationFailure) return {kExitNoProgrammer, "communication failure", false};
  if (record.Find(kBlankCheckTitle) != nullptr) return {kExitSuccess, "", false};
  if (record.blankErrors) return Failed(fmt::format("not blank: {}", fmt::join(*record.blankErrors, ", ")), false);
  return Failed(fmt::format("the programmer answered {} to the blank check", results.blankStatus), false);
}

}  // namespace vornix::cli
