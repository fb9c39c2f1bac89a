// What one screen update costs the terminal backend: CPU time, and the bytes
// it sends to the terminal (counted through a pipe), for the typical update
// of sixteen memory-display lines and for a change of every cell.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "forms/terminal_backend.h"

namespace {

using namespace vornix::forms;

void Text(ScreenGrid& g, int row, int col, const std::string& text, std::uint8_t fg, std::uint8_t bg) {
  for (std::size_t i = 0; i < text.size(); ++i)
    g.at(row, col + static_cast<int>(i)) = Cell{static_cast<char32_t>(text[i]), fg, bg};
}

// A main-window-like screen: menu bar, a framed memory page of sixteen lines
// whose words depend on `page`, key hints and a status row.
ScreenGrid MainWindow(int page) {
  ScreenGrid g;
  for (auto& row : g.cells) row.fill(Cell{U' ', 7, 6});
  Text(g, 0, 0, "  File  Buffer  Program  Verify  Blank  Read  Options", 0, 7);
  for (int c = 1; c < 57; ++c) {
    g.at(1, c) = Cell{U'═', 15, 1};
    g.at(20, c) = Cell{U'═', 15, 1};
  }
  for (int r = 2; r < 20; ++r) {
    g.at(r, 0) = Cell{U'║', 15, 1};
    g.at(r, 57) = Cell{U'║', 15, 1};
  }
  for (int line = 0; line < 16; ++line) {
    std::string text = fmt::format("{:04X}:", (page * 16 + line) * 8);
    for (int w = 0; w < 8; ++w) text += fmt::format(" {:04X}", (page * 131 + line * 8 + w) & 0x3FFF);
    Text(g, 3 + line, 2, text, 15, 1);
  }
  Text(g, 21, 4, "Alt-X", 7, 4);
  Text(g, 21, 16, "F1", 7, 4);
  Text(g, 21, 39, "F5", 7, 4);
  Text(g, 24, 0, "CHECKSUM 1A2B   DEVICE 16C84", 14, 1);
  return g;
}

ScreenGrid Filled(char32_t ch, std::uint8_t fg, std::uint8_t bg) {
  ScreenGrid g;
  for (auto& row : g.cells) row.fill(Cell{ch, fg, bg});
  return g;
}

// Input that never has anything to read. (/dev/null always reads as ready,
// and curses, seeing typeahead, flushes its output early every few lines.)
int silentWriteEnd_ = -1;
std::FILE* SilentInput() {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  if (silentWriteEnd_ >= 0) close(silentWriteEnd_);
  silentWriteEnd_ = fds[1];
  return fdopen(fds[0], "r");
}

// A backend writing into a pipe whose other end a thread drains and counts.
class CountedTerminal {
 public:
  CountedTerminal() {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    readFd_ = fds[0];
    out_ = fdopen(fds[1], "w");
    in_ = SilentInput();
    drain_ = std::thread([this] {
      char buf[65536];
      ssize_t n;
      while ((n = read(readFd_, buf, sizeof buf)) > 0) bytes_ += static_cast<std::uint64_t>(n);
    });
    TerminalBackend::Options o;
    o.out = out_;
    o.in = in_;
    o.term = "xterm-256color";
    o.handleSignals = false;
    backend_.emplace(o);
  }
  ~CountedTerminal() {
    backend_.reset();
    std::fclose(out_);
    drain_.join();
    close(readFd_);
    std::fclose(in_);
    close(silentWriteEnd_);
  }
  TerminalBackend& backend() { return *backend_; }
  std::uint64_t bytes() const { return bytes_.load(); }
  // What has been written so far, once the drain has caught up.
  std::uint64_t SettledBytes() const {
    std::uint64_t seen = bytes_.load();
    while (true) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::uint64_t now = bytes_.load();
      if (now == seen) return now;
      seen = now;
    }
  }

 private:
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  int readFd_ = -1;
  std::atomic<std::uint64_t> bytes_{0};
  std::thread drain_;
  std::optional<TerminalBackend> backend_;
};

void Alternate(benchmark::State& state, const ScreenGrid& a, const ScreenGrid& b) {
  CountedTerminal term;
  const CursorState cursor;
  term.backend().Present(a, cursor);
  // One measured round trip, untimed, gives the bytes an update costs.
  const std::uint64_t start = term.SettledBytes();
  term.backend().Present(b, cursor);
  term.backend().Present(a, cursor);
  const double perUpdate = static_cast<double>(term.SettledBytes() - start) / 2.0;
  bool flip = false;
  for (auto _ : state) {
    term.backend().Present(flip ? a : b, cursor);
    flip = !flip;
  }
  state.counters["bytes_per_update"] = perUpdate;
}

void BM_SixteenLineChange(benchmark::State& state) { Alternate(state, MainWindow(0), MainWindow(1)); }
BENCHMARK(BM_SixteenLineChange);

// The same update written to /dev/null: the backend's and curses' own work,
// without waking a reader of the terminal.
void BM_SixteenLineChangeToDevNull(benchmark::State& state) {
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  std::FILE* out = std::fopen("/dev/null", "w");
  std::FILE* in = SilentInput();
  {
    TerminalBackend::Options o;
    o.out = out;
    o.in = in;
    o.term = "xterm-256color";
    o.handleSignals = false;
    TerminalBackend backend(o);
    const ScreenGrid a = MainWindow(0), b = MainWindow(1);
    const CursorState cursor;
    backend.Present(a, cursor);
    bool flip = false;
    for (auto _ : state) {
      backend.Present(flip ? a : b, cursor);
      flip = !flip;
    }
  }
  std::fclose(out);
  std::fclose(in);
}
BENCHMARK(BM_SixteenLineChangeToDevNull);

void BM_EveryCellChanges(benchmark::State& state) { Alternate(state, Filled(U'░', 7, 1), Filled(U'x', 14, 4)); }
BENCHMARK(BM_EveryCellChanges);

void BM_NothingChanges(benchmark::State& state) { Alternate(state, MainWindow(0), MainWindow(0)); }
BENCHMARK(BM_NothingChanges);

}  // namespace
