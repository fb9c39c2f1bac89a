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
  if (f == nullptr) return Fail(fmt::format("wire log {}: {}", path, std::strerror(errno)));
  Flush();
  file_.reset(f);
  path_ = path;
  fileError_.reset();
  return Ok();
}

void WireRecorder::Add(const WireEntry& e) {
  ++recorded_;
  // The whole window at once, so that memory never grows past it.
  if (ring_.capacity() < window_) ring_.reserve(window_);
  if (ring_.size() < window_) {
    ring_.push_back(e);
    size_ = ring_.size();
  } else {
    ring_[next_] = e;
    next_ = (next_ + 1) % window_;
    size_ = window_;
  }
  if (file_) {
    char buf[16];
    WriteLine(Format(e, buf));
  }
}

void WireRecorder::Note(std::string_view text) {
  if (file_) WriteLine(text);
}

void WireRecorder::WriteLine(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
      std::fputc('\n', file_.get()) == EOF) {
    fileError_ = fmt::format("wire log {}: {}", path_, std::strerror(errno));
    file_.reset();
  }
}

WireLog WireRecorder::Entries() const {
  if (ring_.size() < window_) return ring_;
  WireLog out;
  out.reserve(window_);
  out.insert(out.end(), ring_.begin() + static_cast<std::ptrdiff_t>(next_), ring_.end());
  out.insert(out.end(), ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(next_));
  return out;
}

void WireRecorder::Clear() {
  ring_.clear();
  next_ = 0;
  size_ = 0;
}

void WireRecorder::Flush() {
  if (file_ && std::fflush(file_.get()) != 0) {
    fileError_ = fmt::format("wire log {}: {}", path_, std::strerror(errno));
    file_.reset();
  }
}

}  // namespace vornix::sim
