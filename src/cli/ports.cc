/*
 * Builds the ports of a run, links a session on one of them and powers its programmer down at the
 * end. Build() creates one PortSource for real ports, or one for each simulator text, whose base
 * addresses it merges into a single table. StartSessionLink() passes that table to StartUpLink()
 * together with the CliPorts object as the opener, so Open() chooses the source behind each port.
 * Failures come back as text for the caller to show.
 */
#include "cli/ports.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "base/ascii.h"
#include "cli/message_lines.h"
#include "link/commands.h"
#include "sim/sim_options.h"

namespace vornix::cli {

namespace {

// Empty items are kept: "a,,b" gives three items and "a," gives two, the last one empty. Only an
// empty text gives none.
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::size_t p = 0;
  while (true) {
    const std::size_t comma = text.find(',', p);
    items.push_back(text.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
    if (comma == std::string::npos) break;
    p = comma + 1;
  }
  return items;
}

// Without a '=' find() returns npos and the whole item is taken as the name. "LPT=2" gives "lpt".
std::string ItemName(const std::string& item) { return AsciiLower(item.substr(0, item.find('='))); }

bool NamesPort(const std::string& text) {
  const auto items = Items(text);
  return std::any_of(items.begin(), items.end(), [](const std::string& i) { return ItemName(i) == "lpt"; });
}

}  // namespace

Result<std::vector<std::string>> SimulatorTexts(const std::vector<std::string>& simulate,
                                                const std::vector<int>& lpts) {
  std::vector<std::string> texts;
  // One text without a port is copied for each requested port. Any other combination goes to the
  // loop below, which keeps the texts unchanged and does not look at lpts.
  if (simulate.size() == 1 && !NamesPort(simulate[0]) && !lpts.empty()) {
    for (int n : lpts) {
      // Split afresh for each port, because the items are changed below. "state=f" with ports 1
      // and 2 gives "state=f.lpt1,lpt=1" and "state=f.lpt2,lpt=2", so the two do not share a state
      // file; with port 1 alone the file stays "f".
      std::vector<std::string> items = Items(simulate[0]);
      for (std::string& item : items)
        if (ItemName(item) == "state" && lpts.size() > 1) item += fmt::format(".lpt{}", n);
      items.push_back(fmt::format("lpt={}", n));
      std::string text;
      for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
      texts.push_back(std::move(text));
    }
    return texts;
  }
  std::vector<int> taken;
  for (const std::string& text : simulate) {
    // Parsed here only to report a bad text and to learn its port; the text itself is what is
    // returned.
    const auto parsed = sim::ParseSimOptions(text);
    if (!parsed) return Fail(parsed.error());
    const int lpt = parsed->lpt;
    if (std::find(taken.begin(), taken.end(), lpt) != taken.end())
      return Fail(fmt::format("two simulated programmers on LPT{}: give each --simulate its own lpt=", lpt));
    taken.push_back(lpt);
    texts.push_back(text);
  }
  return texts;
}

Result<std::unique_ptr<CliPorts>> CliPorts::Build(const CliOptions& options) {
  std::unique_ptr<CliPorts> ports(new CliPorts);
  if (options.simulate.empty()) {
    ProgramOptions po;
    po.port = options.port.value_or(kDefaultPortBackend);
    po.directBases = options.directBases;
    auto source = PortSource::Build(po);
    if (!source) return Fail(source.error());
    // The table and the reason are read before the source is moved into the list, since the move
    // leaves *source empty.
    ports->table_ = (*source)->table();
    ports->noPortReason_ = (*source)->NoPortReason();
    ports->sources_.push_back(std::move(*source));
    return ports;
  }
  auto texts = SimulatorTexts(options.simulate, options.lpts);
  if (!texts) return Fail(texts.error());
  ports->simulated_ = true;
  for (const std::string& text : *texts) {
    ProgramOptions po;
    po.simulate = text;
    auto source = PortSource::Build(po);
    if (!source) return Fail(source.error());
    // Only bases that are not 0 are copied, so a later simulator adds its port without wiping
    // those of the earlier ones.
    for (std::size_t i = 0; i < 3; ++i)
      if ((*source)->table().lptBase[i] != 0) ports->table_.lptBase[i] = (*source)->table().lptBase[i];
    ports->sources_.push_back(std::move(*source));
  }
  return ports;
}

LinkClock* CliPorts::clock() { return sources_.empty() ? nullptr : sources_.front()->clock(); }

sim::SimulatedMachine* CliPorts::MachineOn(int lpt) {
  for (auto& s : sources_)
    if (s->machine() != nullptr && s->machine()->options().lpt == lpt) return s->machine();
  return nullptr;
}

std::unique_ptr<PortIo> CliPorts::Open(int lptNumber, std::uint16_t base, std::string* whyNot) {
  // For real ports Build() stores exactly one source, so front() is the one that owns the port.
  if (!simulated_) return sources_.front()->opener().Open(lptNumber, base, whyNot);
  if (sim::SimulatedMachine* m = MachineOn(lptNumber)) return m->Open(lptNumber, base, whyNot);
  // A port of the simulated PC with nothing on its cable.
  for (auto& s : sources_)
    if (lptNumber >= 1 && lptNumber <= 3 && s->table().base(lptNumber) != 0)
      return s->opener().Open(lptNumber, base, whyNot);
  if (whyNot != nullptr) *whyNot = fmt::format("LPT{} is not installed in the simulated PC", lptNumber);
  return nullptr;
}

LinkOutcome StartSessionLink(Session& session, CliPorts& ports, int lpt, bool standard) {
  LinkOutcome out;
  const PortTable& table = ports.table();
  if (!table.any()) {
    out.why = ports.noPortReason();
    if (out.why.empty()) out.why = "No parallel port was found.";
    return out;
  }
  // The port mode and the clock are set before StartUpLink(), which does its work with this link.
  if (standard) session.link.portMode = PortMode::ForcedStandard;
  if (LinkClock* clock = ports.clock()) session.link.SetClock(*clock);
  // Nobody is asked: a programmer that does not answer ends the run.
  const StartUpResult r = StartUpLink(
      session.link, table, static_cast<std::uint16_t>(lpt), ports, [] { return CommunicationErrorChoice::Exit; },
      session.link.statusEnabled);
  switch (r.outcome) {
    case StartUpOutcome::Linked:
      out.linked = true;
      out.portType = Trimmed(r.portTypeText);
      return out;
    case StartUpOutcome::NonExistentPort:
      out.why = fmt::format("LPT{} does not exist on this computer (vornix-cli ports lists the ports there are).", lpt);
      return out;
    // Neither outcome gives a link, so both go on to the explanations below.
    case StartUpOutcome::Demo:
    case StartUpOutcome::Exit: break;
  }
  // A port that could not be opened says why and what to do; only where the
  // port opened and nothing answered is the programmer itself in question.
  if (!r.whyNot.empty()) {
    out.why = r.whyNot;
    // back() needs a string that is not empty, which the test on r.whyNot ensures.
    if (out.why.back() != '.') out.why += '.';
    return out;
  }
  out.why = (lpt == 0 ? std::string("The programmer did not answer on any parallel port.")
                      : fmt::format("The programmer did not answer on LPT{}.", lpt)) +
            " Check that it is plugged in and powered.";
  return out;
}

// A link that is not attached gives the same empty result as a successful power-down. A
// CommunicationFailure counts like a false return, so it becomes a message here and does not reach
// the caller.
std::vector<std::string> PowerDown(Session& session) {
  if (!session.link.attached()) return {};
  bool done = false;
  try {
    done = ExitPowerDown(session.link, session.link.statusEnabled);
  } catch (const CommunicationFailure&) {
    done = false;
  }
  if (done) return {};
  // The blank line is dropped and the padding trimmed, so this text yields three lines, each with
  // the title in front.
  return FormatMessage("NON-CRITICAL COMMUNICATION FAILURE",
                       "   UNABLE TO FORCE THE VORNIX INTO POWER-DOWN MODE.\r\n\r\n"
                       "Usually caused by disconnecting the parallel port cable or\r\n"
                       "power from the Vornix before exiting the software.");
}

}  // namespace vornix::cli
