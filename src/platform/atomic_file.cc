#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "platform/input_file.h"

namespace vornix {
namespace {

constexpr int kBadFileName = 64;

class RealWriteOps final : public FileWriteOps {
 public:
  ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int CheckWritable(const char* path) override { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
};

// What a new file gets from open(0666) under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The buffered bytes bound for the temporary file. It keeps the errno of the
// first failed write, so that a full disk is reported as such.
class FdSink {
 public:
  FdSink(int& fd, FileWriteOps& ops) : fd_(fd), ops_(ops) {}

  bool Append(const char* p, std::size_t n) {
    while (n > 0) {
      if (used_ == data_.size() && !Drain()) return false;
      const std::size_t take = std::min(n, data_.size() - used_);
      std::copy_n(p, take, data_.data() + used_);
      used_ += take;
      p += take;
      n -= take;
    }
    return errno_ == 0;
  }

  bool Drain() {
    if (errno_ != 0) return false;
    const char* p = data_.data();
    std::size_t left = used_;
    while (left > 0) {
      const ssize_t n = ops_.Write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        errno_ = errno != 0 ? errno : EIO;
        return false;
      }
      if (n == 0) {  // no room and no error: the disk is full
        errno_ = ENOSPC;
        return false;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
  }

  int failedErrno() const { return errno_; }

 private:
  int& fd_;
  FileWriteOps& ops_;
  int errno_ = 0;
  std::size_t used_ = 0;
  std::array<char, 8192> data_{};
};

// A stream buffer over the sink. Unbuffered itself, so that bytes written
// through it and through Write go out in order.
class SinkBuffer final : public std::streambuf {
 public:
  explicit SinkBuffer(FdSink& sink) : sink_(sink) {}

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return sink_.Drain() ? traits_type::not_eof(ch) : ch;
    const char c = traits_type::to_char_type(ch);
    return sink_.Append(&c, 1) ? ch : traits_type::eof();
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return sink_.Append(s, static_cast<std::size_t>(n)) ? n : 0;
  }

  int sync() override { return sink_.Drain() ? 0 : -1; }

 private:
  FdSink& sink_;
};

// The stream, made only for writers that ask for one: a stream buffer sets
// up the C++ locale, which the whole-file writes at the window's exit would
// otherwise pay for.
struct SinkStream {
  explicit SinkStream(FdSink& sink) : buffer(sink) {}
  SinkBuffer buffer;
  std::ostream out{&buffer};
};

}  // namespace

FileWriteOps& RealFileWriteOps() {
  static RealWriteOps ops;
  return ops;
}

struct AtomicFile::State {
  State(FileWriteOps& o, std::string t, std::string d, std::string tmp, int f)
      : ops(o), target(std::move(t)), dir(std::move(d)), temp(std::move(tmp)), fd(f) {}

  // Closes and removes the temporary file, if it is still there.
  void Discard() {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
    if (!temp.empty()) {
      ::unlink(temp.c_str());
      temp.clear();
    }
  }

  Result<void, RunTimeError> Failure(int err) {
    Discard();
    return Fail(RunTimeErrorFromErrno(err));
  }

  FileWriteOps& ops;
  std::string target;
  std::string dir;
  std::string temp;
  int fd;
  FdSink sink{fd, ops};
  // Made by stream(), on first use.
  std::unique_ptr<SinkStream> stream;
};

AtomicFile::AtomicFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
AtomicFile::AtomicFile(AtomicFile&&) noexcept = default;
AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    state_ = std::move(other.state_);
  }
  return *this;
}
AtomicFile::~AtomicFile() { Abandon(); }

Result<AtomicFile, RunTimeError> AtomicFile::Open(std::string_view path, FileWriteOps& ops) {
  if (path.empty() || path.back() == '/') return Fail(RunTimeErrorFor(kBadFileName));
  std::string target(path);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link names, not the link. A dangling link has
    // nothing to resolve to and is replaced itself.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    // A rename would put a plain file where a directory or a device was.
    if (S_ISDIR(st.st_mode)) return Fail(IsADirectoryError(target));
    if (!S_ISREG(st.st_mode)) return Fail(NotARegularFileError(target));
    // The rename would replace even a read-only file; refuse it as an
    // ordinary write would.
    if (ops.CheckWritable(target.c_str()) != 0) return Fail(RunTimeErrorFromErrno(errno));
    mode = st.st_mode & 07777;
  } else if (errno == ENOENT) {
    mode = NewFileMode();
  } else {
    return Fail(RunTimeErrorFromErrno(errno));
  }

  // Hidden, and short enough that a long name still leaves room for it.
  // mkostemp opens it with O_CREAT | O_EXCL and mode 0600.
  constexpr std::size_t kTempStemLength = 200;
  std::string temp = JoinPath(dir, "." + base.substr(0, kTempStemLength) + ".XXXXXX");
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  // A missing directory makes mkostemp fail with ENOENT; that is a path, not
  // a file, that was not found.
  if (fd < 0) return Fail(RunTimeErrorFromErrno(errno == ENOENT ? ENOTDIR : errno));

  auto state = std::make_unique<State>(ops, target, dir, std::move(temp), fd);
  if (::fchmod(fd, mode) != 0) {
    const int err = errno;
    state->Discard();
    return Fail(RunTimeErrorFromErrno(err));
  }
  return AtomicFile(std::move(state));
}

AtomicFile::State& AtomicFile::Live() const {
  if (!state_ || state_->fd < 0) throw std::logic_error("AtomicFile: used after Commit or Abandon");
  return *state_;
}

Result<void, RunTimeError> AtomicFile::Write(std::string_view data) {
  State& s = Live();
  s.sink.Append(data.data(), data.size());
  return status();
}

std::ostream& AtomicFile::stream() {
  State& s = Live();
  if (!s.stream) s.stream = std::make_unique<SinkStream>(s.sink);
  return s.stream->out;
}

Result<void, RunTimeError> AtomicFile::status() const {
  if (!state_) throw std::logic_error("AtomicFile: status() of a moved-from file");
  const int err = state_->sink.failedErrno();
  if (err != 0) return Fail(RunTimeErrorFromErrno(err));
  return Ok();
}

Result<void, RunTimeError> AtomicFile::Commit() {
  State& s = Live();
  const bool streamFailed = s.stream && !s.stream->out;
  s.sink.Drain();
  if (const int err = s.sink.failedErrno(); err != 0) return s.Failure(err);
  if (streamFailed) return s.Failure(EIO);
  if (s.ops.Fsync(s.fd) != 0) return s.Failure(errno);
  const int fd = s.fd;
  s.fd = -1;
  if (::close(fd) != 0) return s.Failure(errno);
  if (s.ops.Rename(s.temp.c_str(), s.target.c_str()) != 0) return s.Failure(errno);
  s.temp.clear();
  // Make the rename itself durable. The new file is complete and in place
  // either way, so a directory that cannot be synced is no failure.
  const int dfd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return Ok();
}

void AtomicFile::Abandon() {
  if (state_) state_->Discard();
}

bool AtomicFile::open() const { return state_ && state_->fd >= 0; }

const std::string& AtomicFile::targetPath() const {
  static const std::string none;
  return state_ ? state_->target : none;
}

const std::string& AtomicFile::temporaryPath() const {
  static const std::string none;
  return state_ ? state_->temp : none;
}

Result<void, RunTimeError> ReplaceFileContents(std::string_view path, std::string_view contents, FileWriteOps& ops) {
  auto file = AtomicFile::Open(path, ops);
  if (!file) return Fail(file.error());
  if (auto written = file->Write(contents); !written) return written;
  return file->Commit();
}

std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents, FileWriteOps& ops) {
  auto done = ReplaceFileContents(path, contents, ops);
  if (!done) return done.error();
  return std::nullopt;
}

}  // namespace vornix
