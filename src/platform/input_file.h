// Opening a file to read it, safe for whatever the name turns out to be. Only
// a regular file is opened: a directory, a FIFO (whose open would wait for a
// writer), a device such as /dev/zero (which never ends, and may act on being
// opened) or a socket is refused before it is opened, with a sentence that
// names the file and says what it is. A symbolic link counts as what it
// names.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "base/result.h"
#include "base/runtime_error.h"

namespace vornix {

// A regular file open for reading, read through a buffer of fixed size.
class InputFile {
 public:
  static Result<std::unique_ptr<InputFile>, RunTimeError> Open(const std::string& path);

  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // A read error sets badbit.
  std::istream& stream();

 private:
  struct State;
  explicit InputFile(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The whole of the regular file at `path`. No stream is involved: the
// start-up files are read this way, and the first stream of a process sets up
// the C++ locale, which costs more memory than the rest of the start.
Result<std::string, RunTimeError> ReadRegularFile(const std::string& path);

// The descriptor (O_CLOEXEC) of the regular file at `path`, opened for
// reading; the caller closes it.
Result<int, RunTimeError> OpenRegularFile(const std::string& path);

// The errors for a name that is not a regular file (exposed for tests):
// "Path/File access error" by number, the text naming the file.
RunTimeError IsADirectoryError(const std::string& path);
RunTimeError NotARegularFileError(const std::string& path);

}  // namespace vornix
