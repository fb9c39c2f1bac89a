/*
 * Opens HEX files for reading and saves them by way of a temporary file that takes the target's
 * name only once it is complete. Create opens the temporary file and returns a stream over it;
 * then either Commit flushes, syncs, closes and renames it, or Abandon drops it. Until the rename
 * the target keeps its old contents, and a failure at any step removes the temporary file. Errors
 * travel as errno values, which the stream buffer keeps because an ostream only reports that it
 * failed.
 */
#include "hexfile/hex_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <streambuf>
#include <string>
#include <system_error>

namespace vornix {

// A stream buffer over a file descriptor that remembers the errno of the
// first failed write, so that a full disk is reported as such.
class HexFileSink::FdBuffer : public std::streambuf {
 public:
  FdBuffer(int fd, WriteFunction& write) : fd_(fd), write_(write) {
    setp(data_.data(), data_.data() + data_.size());
  }

  int failedErrno() const { return errno_; }

 protected:
  // Called when the array is full. Drain empties it first, so there is room for ch afterwards.
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }

  // A result of -1 makes flush() set the stream's bad state, which is how Commit learns of a
  // failed write.
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    // After one failure nothing more is written, so later calls cannot replace the first errno or
    // leave a gap in the file.
    if (errno_ != 0) return false;
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0) {
      ssize_t n = write_ ? write_(fd_, p, left) : ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      // A write that takes 0 bytes counts as EIO, otherwise the loop would never end. A short
      // write just goes round again with the rest.
      if (n <= 0) {
        errno_ = n < 0 && errno != 0 ? errno : EIO;
        return false;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(data_.data(), data_.data() + data_.size());
    return true;
  }

  int fd_;
  // Refers to the sink's own function, so the buffer must not outlive the sink. An empty function
  // means plain write(2).
  WriteFunction& write_;
  int errno_ = 0;
  std::array<char, 8192> data_{};
};

std::istream* HexFileSource::Open(RunTimeError& error) {
  std::error_code ec;
  // Tested separately because on Linux a directory can be opened for reading, and the error would
  // only show at the first read.
  if (std::filesystem::is_directory(path_, ec)) {
    error = RunTimeErrorFromErrno(EISDIR);
    return nullptr;
  }
  // Cleared so that an old value is not taken for the reason the open failed.
  errno = 0;
  in_.open(path_, std::ios::in | std::ios::binary);
  if (!in_.is_open()) {
    error = RunTimeErrorFromErrno(errno != 0 ? errno : EIO);
    return nullptr;
  }
  return &in_;
}

HexFileSink::HexFileSink(std::filesystem::path target, WriteFunction write)
    : target_(std::move(target)), write_(std::move(write)) {}

HexFileSink::~HexFileSink() { Discard(); }

bool HexFileSink::Exists() const {
  std::error_code ec;
  return std::filesystem::exists(target_, ec);
}

std::ostream* HexFileSink::Create(RunTimeError& error) {
  Discard();
  // Saving through a symbolic link replaces the file it points to, not the link.
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    auto resolved = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  // Renaming would replace a file that may not be written to; refuse as
  // writing to it in place would.
  if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0) {
    error = RunTimeErrorFromErrno(errno);
    return nullptr;
  }
  std::filesystem::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  const std::string base = "." + target_.filename().string() + ".tmp" + std::to_string(::getpid());
  // O_EXCL never takes over an existing file. A name already in use leads to the next number, up
  // to 100 of them; any other error ends the search at once.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    // Same directory as the target, since rename(2) cannot cross file systems.
    temp_ = dir / (base + "-" + std::to_string(attempt));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int err = errno;
    temp_.clear();
    error = RunTimeErrorFromErrno(err);
    return nullptr;
  }
  // The replacement keeps the permissions of the file it replaces.
  struct stat st {};
  // fchmod sets the mode exactly, where the 0666 given to open is reduced by the umask: a target
  // with 0600 stays 0600. A new file keeps the reduced 0666.
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    (void)::fchmod(fd_, st.st_mode & 07777);
  buffer_ = std::make_unique<FdBuffer>(fd_, write_);
  out_ = std::make_unique<std::ostream>(buffer_.get());
  return out_.get();
}

// The order matters: the data must be flushed, synced and closed without error before the rename
// lets it replace the target.
bool HexFileSink::Commit(RunTimeError& error) {
  if (fd_ < 0) {
    error = RunTimeErrorFromErrno(EBADF);
    return false;
  }
  out_->flush();
  int err = 0;
  if (!*out_)
    err = buffer_->failedErrno() != 0 ? buffer_->failedErrno() : EIO;
  else if (::fsync(fd_) != 0)
    err = errno;
  if (err == 0) {
    int fd = fd_;
    // Cleared before close, so that Discard does not close the same descriptor again if close
    // reports an error.
    fd_ = -1;
    if (::close(fd) != 0) err = errno;
  }
  if (err == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    Discard();
    error = RunTimeErrorFromErrno(err);
    return false;
  }
  // The temporary name no longer exists after the rename, and an empty temp_ leaves Discard
  // nothing to unlink.
  temp_.clear();
  out_.reset();
  buffer_.reset();
  return true;
}

RunTimeError HexFileSink::Abandon() {
  // Read before Discard destroys the buffer. Only writes already tried count: bytes still in the
  // buffer are dropped without being written.
  int err = buffer_ ? buffer_->failedErrno() : 0;
  Discard();
  return err != 0 ? RunTimeErrorFromErrno(err) : RunTimeError{};
}

void HexFileSink::Discard() {
  // The stream goes before the buffer it points to. Each part is reset once released, so repeated
  // calls do nothing.
  out_.reset();
  buffer_.reset();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

HexLoadResult LoadHexFileAt(const std::filesystem::path& path, std::string_view fileName,
                            Buffer& buffer, const DeviceInfo& device, bool eepromPageShowing) {
  HexFileSource source(path);
  return LoadHexFile(fileName, source, buffer, device, eepromPageShowing);
}

HexSaveResult SaveHexFileAt(const std::filesystem::path& path, std::string_view fileName,
                            const Buffer& buffer, const DeviceInfo& device,
                            bool eepromPageShowing, bool confirmOverwrite,
                            const OverwriteQuestion& ask) {
  HexFileSink sink(path);
  return SaveHexFile(fileName, sink, buffer, device, eepromPageShowing, confirmOverwrite, ask);
}

}  // namespace vornix
