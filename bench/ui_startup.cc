// Start-up as a whole process: from exec to the first drawn main window of
// `vornix --simulate BYPASS` in an 80x25 pseudo-terminal, beside a peer
// full-screen program in the same run (`dialog --msgbox`, to its first
// frame). Counters: the peak resident size of the process (kB), its CPU
// time from start to exit, and, idle,
// how often it wakes up each second (context switches while nothing
// happens).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string BuildDirectory() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  std::string self(buf.data(), static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/'));
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Context switches of a process so far, from /proc/<pid>/status.
long ContextSwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long total = 0;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      total += std::atol(line.substr(line.find(':') + 1).c_str());
  return total;
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  // Reads what the program writes until `marker` shows or the time runs out.
  bool WaitFor(const std::string& marker, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + limit;
    while (output.find(marker) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void Type(const std::string& keys) const { [[maybe_unused]] ssize_t n = ::write(master, keys.data(), keys.size()); }
  struct Usage {
    long maxRssKb = 0;
    double cpuMs = 0;  // user and system time of the whole run
  };
  // Drains the terminal until the program ends; what it used.
  Usage Finish() {
    char buf[4096];
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) [[maybe_unused]]
        ssize_t n = ::read(master, buf, sizeof buf);
      // Ended, but not reaped yet: wait4 below takes its usage.
      siginfo_t info{};
      ended = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    }
    if (!ended) ::kill(pid, SIGKILL);
    rusage usage{};
    int status = 0;
    ::wait4(pid, &status, 0, &usage);
    ::close(master);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
  }
};

std::optional<Child> Start(const std::vector<std::string>& argv) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Child c;
  c.pid = ::forkpty(&c.master, nullptr, nullptr, &size);
  if (c.pid < 0) return std::nullopt;
  if (c.pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return c;
}

struct Peer {
  std::vector<std::string> argv;
  std::string marker;  // in the first drawn frame
  std::string leave;   // the keys that end it
};

Peer Vornix() { return {{BuildDirectory() + "/vornix", "--simulate", "BYPASS"}, "Checksum:", "\x1bx"}; }
Peer Dialog() { return {{"dialog", "--msgbox", "Start-up benchmark", "7", "40"}, "Start-up benchmark", "\r"}; }

void StartUpToFirstFrame(benchmark::State& state, const Peer& peer) {
  if (peer.argv[0] == "dialog" && !OnPath("dialog")) {
    state.SkipWithError("dialog is not installed");
    return;
  }
  long rss = 0;
  double cpu = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::optional<Child> c = Start(peer.argv);
    if (!c || !c->WaitFor(peer.marker)) {
      state.SkipWithError("the program did not draw its first frame");
      if (c) c->Finish();
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    c->Type(peer.leave);
    const Child::Usage used = c->Finish();
    rss = std::max(rss, used.maxRssKb);
    cpu += used.cpuMs;
  }
  state.counters["peak_rss_kB"] = static_cast<double>(rss);
  // CPU time of the whole process, start to exit: less at the mercy of a
  // busy machine than the wall time.
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

void IdleWakeUps(benchmark::State& state, const Peer& peer) {
  if (peer.argv[0] == "dialog" && !OnPath("dialog")) {
    state.SkipWithError("dialog is not installed");
    return;
  }
  double perSecond = 0;
  for (auto _ : state) {
    std::optional<Child> c = Start(peer.argv);
    if (!c || !c->WaitFor(peer.marker)) {
      state.SkipWithError("the program did not draw its first frame");
      if (c) c->Finish();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settled
    const long before = ContextSwitches(c->pid);
    constexpr double kSeconds = 2.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    perSecond = static_cast<double>(ContextSwitches(c->pid) - before) / kSeconds;
    c->Type(peer.leave);
    c->Finish();
  }
  state.counters["wakeups_per_s"] = perSecond;
}

BENCHMARK_CAPTURE(StartUpToFirstFrame, vornix, Vornix())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartUpToFirstFrame, dialog, Dialog())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(IdleWakeUps, vornix, Vornix())->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(IdleWakeUps, dialog, Dialog())->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
