/*
 * Turns an operation's outcome into an exit code, a reason and the wrote flag. Each judge lets
 * Common settle the shared endings first, then tests for success, then names the failed areas, and
 * last falls back to a general reason.
 */
#include "cli/verdict.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "cli/cli_options.h"
#include "operations/texts.h"

namespace vornix::cli {

namespace {

Verdict Failed(std::string reason, bool wrote) { return {kExitPartFailed, std::move(reason), wrote}; }

// The endings every operation shares; nullopt for Success and Failed.
std::optional<Verdict> Common(const Outcome& o) {
  switch (o.ending) {
    case Ending::Success:
    case Ending::Failed: return std::nullopt;
    case Ending::CommunicationFailure: return Verdict{kExitNoProgrammer, "communication failure", o.wrote};
    case Ending::CodeProtected: return Failed("code-protected", o.wrote);
    case Ending::DeclinedPatch: return Failed("not blank", o.wrote);
    case Ending::DeclinedUnprotect: return Failed("code-protected", o.wrote);
    // Leaves the switch for the demo verdict below, which reports nothing written whatever the
    // outcome holds.
    case Ending::DemoMode: break;
  }
  return Failed("demo mode", false);
}

std::string Names(const Outcome& o) { return fmt::format("{}", fmt::join(FailedAreaNames(o), ", ")); }

}  // namespace

Verdict JudgeProgram(const Outcome& o) {
  if (auto v = Common(o)) return *v;
  if (o.succeeded()) return {kExitSuccess, "", o.wrote};
  // A programming failure outranks verify failures wherever it stands in the list, and only the
  // first one is named: a verify failure in one area followed by a programming failure in
  // ConfigWord gives "programming error: configuration bits".
  for (const AreaDifference& a : o.failed) {
    if (a.failure != AreaFailure::Programming) continue;
    // The configuration word is named as its message names it.
    const std::string_view area = a.area == Area::ConfigWord ? "configuration bits" : AreaText(a.area);
    return Failed(fmt::format("programming error: {}", area), o.wrote);
  }
  if (!o.failed.empty()) return Failed("verify error: " + Names(o), o.wrote);
  // Reached when the operation did not succeed yet no area is listed, so the raw status is all
  // there is to report.
  return Failed(fmt::format("not confirmed (programming status {})", o.programStatus), o.wrote);
}

Verdict JudgeVerify(const Outcome& o) {
  if (auto v = Common(o)) return *v;
  if (o.succeeded()) return {kExitSuccess, "", false};
  if (!o.failed.empty()) return Failed("verify error: " + Names(o), false);
  return Failed("not verified", false);
}

Verdict JudgeBlankCheck(const Outcome& o) {
  if (auto v = Common(o)) return *v;
  if (o.succeeded()) return {kExitSuccess, "", false};
  // The areas that failed are the ones found not blank; with none listed, the programmer's own
  // answer is quoted.
  if (!o.failed.empty()) return Failed("not blank: " + Names(o), false);
  return Failed(fmt::format("the programmer answered {} to the blank check", o.blankStatus), false);
}

}  // namespace vornix::cli
