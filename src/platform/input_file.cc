#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ios>
#include <optional>
#include <streambuf>
#include <system_error>

#include <fmt/format.h>

#include "base/printable.h"

namespace vornix {
namespace {

// The name as the person knows it: the last component of the path.
std::string ShownName(const std::string& path) {
  std::string_view name = path;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos && name.size() > 1)
    name.remove_prefix(slash + 1);
  return Printable(name);
}

std::optional<RunTimeError> NotRegular(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) return IsADirectoryError(path);
  if (!S_ISREG(st.st_mode)) return NotARegularFileError(path);
  return std::nullopt;
}

class FdReadBuffer final : public std::streambuf {
 public:
  explicit FdReadBuffer(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n;
    do n = ::read(fd_, data_.data(), data_.size());
    while (n < 0 && errno == EINTR);
    // The stream turns this into badbit.
    if (n < 0) throw std::ios_base::failure("read", std::error_code(errno, std::generic_category()));
    if (n == 0) return traits_type::eof();
    setg(data_.data(), data_.data(), data_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  std::array<char, 16384> data_{};
};

}  // namespace

RunTimeError IsADirectoryError(const std::string& path) {
  return {runtime_error::kPathFileAccessError, fmt::format("{} is a directory.", ShownName(path))};
}

RunTimeError NotARegularFileError(const std::string& path) {
  return {runtime_error::kPathFileAccessError, fmt::format("{} is not a regular file.", ShownName(path))};
}

Result<int, RunTimeError> OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(RunTimeErrorFromErrno(errno));
  if (auto refused = NotRegular(st, path)) return Fail(*refused);
  // Should the name have become a FIFO or a device since the look above,
  // O_NONBLOCK keeps the open from waiting and the second look refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Fail(RunTimeErrorFromErrno(errno));
  std::optional<RunTimeError> refused;
  if (::fstat(fd, &st) != 0)
    refused = RunTimeErrorFromErrno(errno);
  else
    refused = NotRegular(st, path);
  if (refused) {
    ::close(fd);
    return Fail(*refused);
  }
  return fd;
}

Result<std::string, RunTimeError> ReadRegularFile(const std::string& path) {
  auto fd = OpenRegularFile(path);
  if (!fd) return Fail(fd.error());
  std::string text;
  std::array<char, 4096> chunk;
  for (;;) {
    const ssize_t n = ::read(*fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(*fd);
      return Fail(RunTimeErrorFromErrno(error));
    }
    if (n == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(*fd);
  return text;
}

struct InputFile::State {
  explicit State(int f) : fd(f) {}
  ~State() { ::close(fd); }
  int fd;
  FdReadBuffer buffer{fd};
  std::istream in{&buffer};
};

InputFile::InputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
InputFile::~InputFile() = default;

std::istream& InputFile::stream() { return state_->in; }

Result<std::unique_ptr<InputFile>, RunTimeError> InputFile::Open(const std::string& path) {
  auto fd = OpenRegularFile(path);
  if (!fd) return Fail(fd.error());
  return std::unique_ptr<InputFile>(new InputFile(std::make_unique<State>(*fd)));
}

}  // namespace vornix
