// production FILE.HEX --count=N: one part after another on one programmer or
// several at once, each programmer in a thread of its own with a session of
// its own (the ports are opened in that thread too: direct port access is
// granted per thread). Between parts a programmer waits for Enter or for a
// blank part in its socket; on the simulator the simulated operator puts a
// fresh erased part in at once.
#include "cli/production.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

#include <fmt/format.h>

#include "base/end_request.h"
#include "base/runtime_error.h"
#include "buffer/checksum.h"
#include "cli/console_operator.h"
#include "cli/hex_input.h"
#include "cli/json_schema.h"
#include "cli/line_source.h"
#include "cli/ports.h"
#include "cli/production_log.h"
#include "cli/signals.h"
#include "cli/subcommands.h"
#include "cli/verdict.h"
#include "link/commands.h"
#include "operations/operations.h"
#include "sim/part_model.h"

namespace vornix::cli {

// A number given back goes out before a new one, lowest first, because the set is ordered: with
// next_ at 0103 and 0101 returned, two calls give 0101, then 0103. There is no lock here;
// ProductionJob calls it under mutex_.
std::uint16_t SerialPool::Take() {
  if (!returned_.empty()) {
    const std::uint16_t s = *returned_.begin();
    returned_.erase(returned_.begin());
    return s;
  }
  return static_cast<std::uint16_t>(next_++);
}

void SerialPool::Return(std::uint16_t serial) { returned_.insert(serial); }

// The part is reserved before its programmer waits at the socket, so several programmers together
// do not wait for more parts than are left. Failed parts use up the count too: with a count of 10
// and two failures, eight pass.
bool ProductionJob::StartPart() {
  std::lock_guard lock(mutex_);
  if (started_ >= count_) return false;
  ++started_;
  return true;
}

// Call it only after a StartPart that returned true and before Finish; the reservation is then
// free for whichever programmer asks next.
void ProductionJob::CancelPart() {
  std::lock_guard lock(mutex_);
  --started_;
}

std::optional<std::uint16_t> ProductionJob::TakeSerial() {
  std::lock_guard lock(mutex_);
  if (!serials_) return std::nullopt;
  return serials_->Take();
}

void ProductionJob::ReturnSerial(std::uint16_t serial) {
  std::lock_guard lock(mutex_);
  if (serials_) serials_->Return(serial);
}

// Number, tally and stored outcome change under one lock, so outcomes_ stays in the order 1, 2, 3.
// An interrupted part counts as finished but leaves worstCode alone. The returned copy carries the
// part number for the caller's messages.
PartOutcome ProductionJob::Finish(PartOutcome outcome) {
  std::lock_guard lock(mutex_);
  outcome.part = ++tally_.finished;
  if (outcome.code == kExitSuccess) ++tally_.passed;
  if (!outcome.interrupted) tally_.worstCode = std::max(tally_.worstCode, outcome.code);
  if (outcome.serial) tally_.serials.Add(*outcome.serial);
  if (keepParts_) outcomes_.push_back(outcome);
  return outcome;
}

ProductionTally ProductionJob::tally() {
  std::lock_guard lock(mutex_);
  return tally_;
}

std::vector<PartOutcome> ProductionJob::outcomes() {
  std::lock_guard lock(mutex_);
  return outcomes_;
}

namespace {

// A quote inside a quoted field is doubled, so a"b,c becomes "a""b,c". Line breaks force the
// quotes as well.
std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Outcome(const PartOutcome& p) {
  if (p.code == kExitSuccess) return "PASS";
  std::string out = "FAIL: " + p.reason;
  if (p.tried) out += fmt::format("; serial {:04X} not used", *p.tried);
  return out;
}

}  // namespace

std::string LogLine(const PartOutcome& p) {
  return fmt::format("{},LPT{},{},{},{}", CsvField(p.time), p.lpt, p.serial ? fmt::format("{:04X}", *p.serial) : "",
                     CsvField(p.checksum), CsvField(Outcome(p)));
}

// Keeps the runs apart, with no overlap and no two that touch, so that Text can print each as one
// range. Numbers may arrive out of order, as a returned number can be used after higher ones.
void UsedSerials::Add(std::uint16_t serial) {
  auto next = runs_.upper_bound(serial);  // the first run that starts after it
  if (next != runs_.begin()) {
    auto run = std::prev(next);
    if (serial <= run->second) return;  // already in
    if (run->second + 1 == serial) {
      run->second = serial;
      // The number may close a gap: with 0100 to 0102 and 0104 to 0105, adding 0103 stretches the
      // left run to 0103, then takes over the right run's end, which leaves 0100 to 0105. The sum
      // is an int, so FFFF plus one matches no run instead of wrapping to 0000.
      if (next != runs_.end() && next->first == serial + 1) {
        run->second = next->second;
        runs_.erase(next);
      }
      return;
    }
  }
  if (next != runs_.end() && next->first == serial + 1) {
    // A map key cannot change in place, so the run is removed and put back under its new start.
    // Its end is copied first, because erase invalidates next.
    const std::uint16_t last = next->second;
    runs_.erase(next);
    runs_.emplace(serial, last);
    return;
  }
  runs_.emplace(serial, serial);
}

std::string UsedSerials::Text() const {
  if (runs_.empty()) return "";
  if (runs_.size() == 1 && runs_.begin()->first == runs_.begin()->second)
    return fmt::format("; serial number {:04X}", runs_.begin()->first);
  std::string out = "; serial numbers ";
  for (const auto& [first, last] : runs_) {
    if (out.back() != ' ') out += ", ";
    out += first == last ? fmt::format("{:04X}", first) : fmt::format("{:04X} to {:04X}", first, last);
  }
  return out;
}

std::string SerialNumbersText(const std::vector<PartOutcome>& parts) {
  UsedSerials used;
  for (const PartOutcome& p : parts)
    if (p.serial) used.Add(*p.serial);
  return used.Text();
}

std::string LocalTimeText() { return IsoLocalTime(std::time(nullptr)); }

namespace {

// A blank part detected this many readings in a row counts as put in: a part
// half-way into the socket reads as anything.
constexpr int kBlankReadingsOnPorts = 2;
constexpr auto kSocketPollInterval = std::chrono::milliseconds(500);

// The socket holds a blank part: the programmer's blank check of program
// memory and every configuration-memory word erased (on the parts whose
// configuration word reads 0x3FBF erased, that value too).
bool SocketHoldsBlankPart(Session& s) {
  if (BlankCheck(s.link, s.buffer.programTop) != StatusBlank) return false;
  const DeviceConfigImage image = ReadConfigurationMemory(s.link);
  // These seven words must read 3FFF on every layout. The configuration word is judged apart,
  // because on a DualBit part bit 6 may read 0, which turns 3FFF into 3FBF.
  for (int k = 0; k < 7; ++k)
    if (image.words[static_cast<std::size_t>(k)] != 0x3FFF) return false;
  const bool bit6Missing = s.CurrentDevice().layout == ProtectLayout::DualBit;
  return image.config() == 0x3FFF || (bit6Missing && image.config() == 0x3FBF);
}

// What the programmer threads have in common. The references point to objects that outlive the
// threads only because RunProduction joins them before it returns. The pattern is only read, the
// job locks itself, and appends to the log go under logMutex. log is null when no log was asked
// for.
struct Shared {
  const CliOptions& options;
  Console& console;
  CliPorts& ports;
  LineSource& input;
  ProductionJob& job;
  const Session& pattern;  // the file's buffer, ID and protection
  ProductionLog* log;
  const std::string logName;
  std::mutex logMutex;
  // The log could not be written: no programmer starts another part.
  std::atomic<bool> logFailed{false};

  // Asked before a part is reserved and on each round of the wait, so a failed log lets the part
  // in hand finish. logFailed is atomic because it is read here without logMutex.
  bool stopping() const { return logFailed || EndRequested() != 0; }
};

// One programmer with a session that no other thread touches. Run is the body of its thread, and
// code() is read after the join, so code_ needs no lock.
class Programmer {
 public:
  Programmer(Shared& shared, int slot, int lpt) : sh_(shared), slot_(slot), lpt_(lpt) {}
  void Run();
  int code() const { return code_; }
  std::string label() const {
    return session_.link.lptNumber != 0 ? fmt::format("LPT{}", session_.link.lptNumber) : "LPT?";
  }

 private:
  bool WaitForPart();
  void PutFreshPart();
  void ProgramOne();
  void Out(const std::string& line) { sh_.console.Out(fmt::format("{}: {}", label(), line)); }

  Shared& sh_;
  int slot_;
  int lpt_;
  Session session_;
  int code_ = kExitSuccess;
  std::uint64_t linesTaken_ = 0;  // lines of a pipe this programmer has waited on
  bool lostLink_ = false;         // the last part ended in a communication failure
};

void Programmer::PutFreshPart() {
  sim::SimulatedMachine* machine = sh_.ports.MachineOn(session_.link.lptNumber);
  if (machine == nullptr) return;
  sim::PartModel& part = machine->programmer().part();
  const DeviceInfo& device = part.device();
  part = sim::PartModel(device);
  part.EraseAll();  // marked changed, so that a state file keeps the new part
  (void)machine->SaveState();
}

// True lets Run program the part; false means this programmer takes no more. A
// CommunicationFailure from the socket watch can also pass through to Run.
bool Programmer::WaitForPart() {
  const bool simulated = sh_.ports.MachineOn(session_.link.lptNumber) != nullptr;
  PutFreshPart();
  const WaitMode mode = sh_.options.wait;
  if (mode == WaitMode::None) return true;
  // At a terminal only lines entered after the wait begins count, so an Enter pressed during the
  // last part does not start the next. A pipe's lines may all be there early, so they count from
  // linesTaken_: the first wait needs one line, the second wait two.
  const std::uint64_t seen = sh_.input.interactive() ? sh_.input.lines() : linesTaken_;
  const bool enter = mode == WaitMode::Any || mode == WaitMode::Enter;
  const bool blank = mode == WaitMode::Any || mode == WaitMode::Blank;
  if (!simulated && !sh_.options.quiet) {
    sh_.console.Err(fmt::format("{}: waiting for the next part: {}", label(),
                                mode == WaitMode::Enter   ? "press Enter when it is in the socket"
                                : mode == WaitMode::Blank ? "put a blank part in the socket"
                                                          : "put a blank part in the socket, or press Enter"));
  }
  int blankReadings = 0;
  const int wanted = simulated ? 1 : kBlankReadingsOnPorts;
  for (;;) {
    if (sh_.stopping()) return false;
    if (blank) {
      bool holdsBlank = false;
      try {
        holdsBlank = SocketHoldsBlankPart(session_);
      } catch (const CommunicationFailure&) {
        // While the operator checks the cable, Enter is what goes on.
        if (!enter || EndRequested() != 0) throw;
      }
      // A reading that is not blank starts the count over: blank, not blank, blank, blank gives 1,
      // 0, 1, 2, so on a port the wait ends at the fourth.
      blankReadings = holdsBlank ? blankReadings + 1 : 0;
      if (blankReadings >= wanted) return true;
    }
    if (enter) {
      // The timeout doubles as the pause between socket readings, so the loop gets back to the
      // stop and blank checks when no line comes.
      if (sh_.input.WaitBeyond(seen, kSocketPollInterval)) {
        linesTaken_ = seen + 1;
        return true;
      }
      if (sh_.input.ended() && !blank) {
        Out("standard input ended: no more parts");
        return false;
      }
      if (!sh_.input.ended()) continue;
    }
    // Reached when no line can be waited for: in Blank mode, or once the input has ended. Without
    // the sleep the loop would read the socket without a pause.
    std::this_thread::sleep_for(kSocketPollInterval);
  }
}

// Takes one part from its serial number to its log line. Finish has to come before the messages,
// because it gives the part its number.
void Programmer::ProgramOne() {
  PartOutcome out;
  out.lpt = session_.link.lptNumber;
  const std::optional<std::uint16_t> serial = sh_.job.TakeSerial();
  // Each part starts from the pattern again, so the last part's serial is gone before the new one
  // goes in. The checksum is taken after that, on the session as it will be programmed.
  session_.buffer = sh_.pattern.buffer;
  session_.protectChoice = sh_.pattern.protectChoice;
  if (serial) ApplySerialId(session_, *serial);
  out.checksum = ChecksumText(SessionChecksum(session_));

  OperatorAnswers answers;  // a part that is not blank is never patched here
  ConsoleOperator op(sh_.console, slot_, answers);
  const vornix::Outcome outcome = ProgramDevice(session_, op, Memory::Program);
  const Verdict v = JudgeProgram(outcome);
  // A communication failure after a signal is the exchange unwound on purpose.
  const bool interrupted = outcome.ending == Ending::CommunicationFailure && EndRequested() != 0;
  out.code = v.code;
  out.reason = interrupted ? InterruptedText() : v.reason;
  out.interrupted = interrupted;
  out.time = LocalTimeText();
  if (v.code == kExitSuccess) {
    out.serial = serial;
  } else if (serial) {
    out.tried = serial;
    sh_.job.ReturnSerial(*serial);
  }
  const PartOutcome done = sh_.job.Finish(out);
  if (sh_.log != nullptr) {
    std::lock_guard lock(sh_.logMutex);
    // After the first failed append no further line is tried, so the message appears once even
    // with several programmers still busy.
    if (!sh_.logFailed) {
      if (auto written = sh_.log->Append(LogLine(done)); !written) {
        sh_.logFailed = true;
        sh_.console.Err(fmt::format("vornix-cli: {}: {}: the run ends after the parts in the sockets", sh_.logName,
                                    std::strerror(written.error())));
      }
    }
  }
  if (v.code == kExitSuccess) {
    if (!sh_.options.quiet)
      Out(fmt::format("part {}: PASS{}, checksum {}", done.part, serial ? fmt::format(", serial {:04X}", *serial) : "",
                      done.checksum));
  } else {
    Out(fmt::format("part {}: {}", done.part, Outcome(done)));
    for (const std::string& line : op.record().lines) Out(line);
  }
  lostLink_ = v.code == kExitNoProgrammer && !interrupted;
  // An interrupted part is the run's end, not this programmer's fault.
  if (!interrupted) code_ = std::max(code_, v.code);
}

// Links the port, then programs parts until the count is used up, the run stops or the programmer
// is lost. A port that cannot be linked reserves no part, so the others can still do the whole
// count.
void Programmer::Run() {
  PrepareSession(session_, sh_.pattern.CurrentDevice());
  const LinkOutcome link = StartSessionLink(session_, sh_.ports, lpt_, sh_.options.standard);
  if (!link.linked) {
    sh_.console.Err(fmt::format("vornix-cli: {}{}", lpt_ != 0 ? fmt::format("LPT{}: ", lpt_) : "", link.why));
    code_ = kExitNoProgrammer;
    return;
  }
  session_.autoProgramEeprom = sh_.options.eeprom;
  bool first = true;
  try {
    while (!sh_.stopping() && sh_.job.StartPart()) {
      if (!first && !WaitForPart()) {
        sh_.job.CancelPart();
        // The wait gave up although nothing stopped the run: the input ran out with parts left,
        // which counts as a failure.
        if (!sh_.stopping()) code_ = std::max(code_, kExitPartFailed);
        break;
      }
      first = false;
      ProgramOne();
      if (!lostLink_) continue;
      // Without an operator to ask, the programmer is gone: the others go on.
      const WaitMode mode = sh_.options.wait;
      // With nobody asked to press Enter, going on could fail part after part and use up the count
      // the other programmers share.
      if (mode != WaitMode::Enter && mode != WaitMode::Any) break;
      sh_.console.Err(
          fmt::format("{}: the programmer stopped answering: check its cable and power, then press "
                      "Enter to go on with it",
                      label()));
    }
  } catch (const CommunicationFailure& e) {
    // Only the front end's own exchanges (the socket watch) get here, a
    // watch that an end request unwound among them.
    if (EndRequested() == 0) {
      Out(fmt::format("{}: {}", kCommunicationFailureTitle, e.what()));
      code_ = kExitNoProgrammer;
    }
  }
  for (const std::string& line : PowerDown(session_)) sh_.console.Err(fmt::format("{}: {}", label(), line));
}

// Every key is set for every part, with null where it does not apply, so a reader of the JSON
// finds the same keys each time.
Json PartJson(const PartOutcome& p) {
  Json j = Json::MakeObject();
  j.Set("part", p.part);
  j.Set("port", fmt::format("LPT{}", p.lpt));
  j.Set("serial", p.serial ? Json(fmt::format("{:04X}", *p.serial)) : Json());
  j.Set("checksum", p.checksum);
  j.Set("outcome", p.interrupted ? "interrupted" : std::string(OutcomeWord(p.code)));
  j.Set("reason", p.code != kExitSuccess ? Json(p.reason) : Json());
  j.Set("serial_tried", p.tried ? Json(fmt::format("{:04X}", *p.tried)) : Json());
  j.Set("time", p.time);
  return j;
}

}  // namespace

int RunProduction(const CliOptions& options, Console& console, Json& json, LineSource& input) {
  // Loaded once, then copied from by each programmer. It must not change once the threads run, as
  // they read it without a lock.
  Session pattern;
  PrepareSession(pattern, *options.device);
  const HexInput file = LoadHexInto(pattern, options.file);
  ShowLoad(file, console, json);
  if (!file.usable) {
    Json lines = Json::MakeArray();
    for (const std::string& line : file.lines) lines.Push(line);
    json.Set("messages", std::move(lines));
    return kExitUsage;
  }
  if (options.id) ApplyIdOption(pattern, *options.id);

  auto ports = CliPorts::Build(options);
  if (!ports) {
    console.Err(fmt::format("vornix-cli: {}", ports.error()));
    json.Set("error", ports.error());
    return kExitUsage;
  }
  std::optional<ProductionLog> log;
  // Opened before any thread starts, so a log that cannot be opened ends the run before a part is
  // touched, and after the ports are built, so a failure there leaves no new file behind.
  if (options.log) {
    auto opened = ProductionLog::Open(*options.log);
    if (!opened) {
      const int error = opened.error();
      const RunTimeError e = RunTimeErrorFromErrno(error);
      console.Err(fmt::format("vornix-cli: {}: {}", *options.log, std::strerror(error)));
      json.Set("error", fmt::format("log: {}", e.text));
      json.Set("errno", e.number);
      return error == ENOSPC || error == EIO || error == EDQUOT ? kExitWriteError : kExitUsage;
    }
    log.emplace(std::move(*opened));
  }

  const std::vector<int> lpts = options.lpts.empty() ? std::vector<int>{0} : options.lpts;
  std::vector<std::string> labels;
  for (int n : lpts) labels.push_back(n == 0 ? "" : fmt::format("LPT{}", n));
  console.SetSlots(labels, false);
  if (options.wait == WaitMode::Any || options.wait == WaitMode::Enter) input.Start();

  // Only the JSON lists every part; the text needs the tally alone.
  ProductionJob job(options.count, options.serial, options.json);
  Shared shared{options, console, **ports, input, job, pattern, log ? &*log : nullptr, options.log.value_or(""), {}};
  // All are built before the first thread starts: each thread's lambda refers to an element of
  // this vector, which must not grow while they run.
  std::vector<std::unique_ptr<Programmer>> programmers;
  for (std::size_t i = 0; i < lpts.size(); ++i)
    programmers.push_back(std::make_unique<Programmer>(shared, static_cast<int>(i), lpts[i]));
  std::vector<std::thread> threads;
  for (auto& p : programmers) threads.emplace_back([&p] { p->Run(); });
  for (std::thread& t : threads) t.join();
  console.EndProgress();
  log.reset();

  int code = kExitSuccess;
  for (auto& p : programmers) code = std::max(code, p->code());
  const ProductionTally tally = job.tally();
  const int passed = tally.passed;
  code = std::max(code, tally.worstCode);
  // Too few parts is a failure even if each one passed, say when the input ends after 3 of 10. A
  // stopped run is left out, since it has its own reason.
  if (tally.finished < options.count && !shared.stopping()) code = std::max(code, kExitPartFailed);
  // Assigned rather than compared, so a lost log outranks whatever the parts reported.
  if (shared.logFailed) code = kExitWriteError;

  // Parts that did not finish are in neither number: of 10, with 4 finished and 3 passed, it says
  // 3 of 10 passed, 1 failed.
  std::string summary = fmt::format("PRODUCTION: {} of {} parts passed, {} failed{}", passed, options.count,
                                    tally.finished - passed, tally.serials.Text());
  if (const std::string why = InterruptedText(); !why.empty())
    summary += "; " + why;
  else if (shared.logFailed)
    summary += fmt::format("; ended: {} could not be written", *options.log);
  if (!options.quiet || code != kExitSuccess) console.Out(summary);

  Json list = Json::MakeArray();
  for (const PartOutcome& p : job.outcomes()) list.Push(PartJson(p));
  // The pattern's checksum, without any serial; each part's own is in its entry.
  json.Set("checksum", ChecksumText(SessionChecksum(pattern)));
  json.Set("count", options.count);
  json.Set("passed", passed);
  json.Set("failed", tally.finished - passed);
  json.Set("parts", std::move(list));
  json.Set("summary", summary);
  return code;
}

}  // namespace vornix::cli
