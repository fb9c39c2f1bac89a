// HEX files on disk: the reader's source and the writer's sink over a path
// that the caller has already resolved (case-blind resolution is files.h's),
// with open and write failures as run-time errors.
//
// A save never leaves a half-written file behind: it goes through the atomic
// writer (atomic_file.h), so a failed save keeps the old file as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/runtime_error.h"
#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"
#include "platform/atomic_file.h"
#include "platform/input_file.h"

namespace vornix {

// Only a regular file is read (input_file.h): a directory, a FIFO or a
// device is refused with a message that says so, and never blocks the load.
class HexFileSource final : public HexSource {
 public:
  explicit HexFileSource(std::filesystem::path path) : path_(std::move(path)) {}
  Result<std::istream*, RunTimeError> Open() override;

 private:
  std::filesystem::path path_;
  std::unique_ptr<InputFile> file_;
};

class HexFileSink final : public HexSink {
 public:
  // `ops` carries the writes, syncs and the rename, so that tests can make
  // them fail.
  explicit HexFileSink(std::filesystem::path target, FileWriteOps& ops = RealFileWriteOps());

  bool Exists() const override;
  Result<std::ostream*, RunTimeError> Create() override;
  Result<void, RunTimeError> Commit() override;
  RunTimeError Abandon() override;

  // The temporary file while one is open, else empty (for tests).
  std::string temporaryPath() const;

 private:
  std::filesystem::path target_;
  FileWriteOps& ops_;
  std::optional<AtomicFile> file_;
};

// LoadHexFile on the file at `path`; fileName is hexFileName.
HexLoadResult LoadHexFileAt(const std::filesystem::path& path, std::string_view fileName, Buffer& buffer,
                            const DeviceInfo& device, bool eepromPageShowing,
                            HexNameRule names = HexNameRule::HexExtension);

// SaveHexFile onto the file at `path`; fileName is hexFileName.
HexSaveResult SaveHexFileAt(const std::filesystem::path& path, std::string_view fileName, const Buffer& buffer,
                            const DeviceInfo& device, bool eepromPageShowing, bool confirmOverwrite,
                            const OverwriteQuestion& ask);

}  // namespace vornix
