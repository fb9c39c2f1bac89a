/*
 * Keeps the traffic in a bounded vector and, once WriteTo has opened a file, writes each entry
 * there as text too. Add stores and formats, Note goes to the file alone, and both hand their text
 * to WriteLine. A write or flush error is kept in fileError_ and closes the file, after which
 * recording goes on in memory.
 */
#include "sim/wire_log.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace vornix::sim {

namespace {

// The entry's text into `out` (no allocation on the way to the file).
std::string_view Format(const WireEntry& e, char (&out)[16]) {
  fmt::format_to_n_result<char*> r{};
  switch (e.kind) {
    case WireEntry::Kind::Sent: r = fmt::format_to_n(out, sizeof out, "S({:02X},{:02X})", e.lo, e.hi); break;
    case WireEntry::Kind::Answered: r = fmt::format_to_n(out, sizeof out, "A({:04X})", e.word); break;
    case WireEntry::Kind::Reset: return "RESET";
  }
  // format_to_n adds no terminating NUL, so the length comes from where writing stopped. The
  // longest text, such as S(05,3F), takes 8 of the 16 characters; the view points into `out`,
  // which must outlive it.
  return {out, static_cast<std::size_t>(r.out - out)};
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const WireEntry& e) {
  char buf[16];
  return os << Format(e, buf);
}

void PrintTo(const WireEntry& e, std::ostream* os) { *os << e; }

WireLog TransfersOf(const WireLog& log) {
  WireLog out;
  out.reserve(log.size());
  for (const WireEntry& e : log)
    if (e.isTransfer()) out.push_back(e);
  return out;
}

WireRecorder::WireRecorder(std::size_t window) : window_(window == 0 ? 1 : window) {}

WireRecorder::~WireRecorder() { Flush(); }

Result<void, std::string> WireRecorder::WriteTo(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  // A failed open returns before file_ is touched, so an earlier file stays in use.
  if (f == nullptr) return Fail(fmt::format("wire log {}: {}", path, std::strerror(errno)));
  Flush();
  file_.reset(f);
  path_ = path;
  fileError_.reset();
  return Ok();
}

void WireRecorder::Add(const WireEntry& e) {
  ++recorded_;
  // All the room at once, so that memory never grows past it; dropping the
  // oldest window_ entries every window_ entries costs one move per entry.
  if (entries_.capacity() < 2 * window_) entries_.reserve(2 * window_);
  // With a window of 3, the seventh entry finds 6 stored, drops the oldest 3 and leaves 4.
  if (entries_.size() == 2 * window_)
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(window_));
  entries_.push_back(e);
  if (file_) {
    char buf[16];
    WriteLine(Format(e, buf));
  }
}

void WireRecorder::Note(std::string_view text) {
  if (file_) WriteLine(text);
}

void WireRecorder::WriteLine(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() || std::fputc('\n', file_.get()) == EOF) {
    // The message is built before the close, since fclose may change errno.
    fileError_ = fmt::format("wire log {}: {}", path_, std::strerror(errno));
    file_.reset();
  }
}

void WireRecorder::Clear() { entries_.clear(); }

void WireRecorder::Flush() {
  if (file_ && std::fflush(file_.get()) != 0) {
    fileError_ = fmt::format("wire log {}: {}", path_, std::strerror(errno));
    file_.reset();
  }
}

}  // namespace vornix::sim
