// Replacing a file so that a failure never leaves it half written: the new
// contents go to an exclusive temporary file beside the target (created with
// O_EXCL and mode 0600, given the old file's permission bits before anything
// is written), which is synced and renamed over the target only when all of
// it is written. Until then, and whenever anything fails, the target is as it
// was and the temporary file is removed.
//
// - A target that exists but may not be written is refused ("Permission
//   denied"), as writing it in place would be: the rename alone would not ask.
// - A symbolic link keeps pointing where it did: the file it names is replaced.
// - A target that is a directory, a device or another special file is refused
//   ("Path/File access error"): a rename would put a plain file in its place.
// - A directory on the way that does not exist is "Path not found".
// - The directory is synced after the rename, so the new name survives a
//   crash too.
//
// Errors are run-time errors mapped from errno.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"

namespace vornix {

// The operations of an atomic write that can fail on a full or broken disk,
// so that tests can make them fail.
class FileWriteOps {
 public:
  virtual ~FileWriteOps() = default;
  // As ::write, ::fsync and ::rename: -1 with errno set on failure.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  // 0 when the process may write to the existing file at `path` (as
  // faccessat with W_OK and AT_EACCESS), else -1 with errno set.
  virtual int CheckWritable(const char* path) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
};
FileWriteOps& RealFileWriteOps();

// One replacement in progress. Write to it through Write or stream() (in any
// mix; the bytes go out in order), then Commit or Abandon. Destroying it
// without a Commit abandons it.
class AtomicFile {
 public:
  // Starts replacing (or creating) the file at `path`: checks the target and
  // creates the temporary file.
  static Result<AtomicFile, RunTimeError> Open(std::string_view path, FileWriteOps& ops = RealFileWriteOps());

  AtomicFile(AtomicFile&&) noexcept;
  AtomicFile& operator=(AtomicFile&&) noexcept;
  ~AtomicFile();

  // Appends `data`. Bytes are buffered, so a failure may show only at a later
  // Write or at Commit; after one, nothing more is written and every later
  // Write, and Commit, returns it.
  Result<void, RunTimeError> Write(std::string_view data);

  // A stream over the same bytes, for writers that format to an ostream. It
  // goes bad at the first failed write; status() then says why.
  std::ostream& stream();

  // Ok while every write so far has succeeded, else the first failure.
  Result<void, RunTimeError> status() const;

  // Flushes, syncs and closes the temporary file and renames it over the
  // target. On failure the target is as it was and the temporary file is
  // gone. Either way this replacement is finished.
  Result<void, RunTimeError> Commit();

  // Drops what was written; the target stays as it was.
  void Abandon();

  // Whether Commit or Abandon may still be called.
  bool open() const;
  // The file that Commit replaces (a link's target, resolved).
  const std::string& targetPath() const;
  // The temporary file, while open (for tests).
  const std::string& temporaryPath() const;

 private:
  struct State;
  explicit AtomicFile(std::unique_ptr<State> state);
  State& Live() const;

  std::unique_ptr<State> state_;
};

// The whole-file form: replaces the file at `path` with `contents`.
Result<void, RunTimeError> ReplaceFileContents(std::string_view path, std::string_view contents,
                                               FileWriteOps& ops = RealFileWriteOps());

// The same in the older shape (the error, or nothing on success), for callers
// that have not moved to Result yet.
std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents, FileWriteOps& ops);
inline std::optional<RunTimeError> WriteFileAtomically(std::string_view path, std::string_view contents) {
  return WriteFileAtomically(path, contents, RealFileWriteOps());
}

}  // namespace vornix
