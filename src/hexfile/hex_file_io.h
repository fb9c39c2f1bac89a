// The file side of the HEX reader and writer: opening a path that the caller
// has already resolved (case-blind resolution is the platform layer's), with
// open and write failures mapped to run-time errors.
//
// A save never leaves a half-written file behind: the records go to a
// temporary file in the target's directory, which is renamed over the target
// only once it has been written and flushed to disk. A failed save keeps the
// old file as it was.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "hexfile/hex_reader.h"
#include "hexfile/hex_writer.h"

namespace vornix {

class HexFileSource : public HexSource {
 public:
  explicit HexFileSource(std::filesystem::path path) : path_(std::move(path)) {}
  std::istream* Open(RunTimeError& error) override;

 private:
  std::filesystem::path path_;
  std::ifstream in_;
};

class HexFileSink : public HexSink {
 public:
  // How bytes reach the file descriptor; ::write unless a test stands in a
  // failing one. Returns what write(2) returns and sets errno the same way.
  using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

  explicit HexFileSink(std::filesystem::path target, WriteFunction write = {});
  ~HexFileSink() override;
  HexFileSink(const HexFileSink&) = delete;
  HexFileSink& operator=(const HexFileSink&) = delete;

  bool Exists() const override;
  std::ostream* Create(RunTimeError& error) override;
  bool Commit(RunTimeError& error) override;
  RunTimeError Abandon() override;

  // The temporary file while one is open (for tests).
  const std::filesystem::path& temporaryPath() const { return temp_; }

 private:
  class FdBuffer;
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  WriteFunction write_;
  int fd_ = -1;
  std::unique_ptr<FdBuffer> buffer_;
  std::unique_ptr<std::ostream> out_;
};

// LoadHexFile on the file at `path`; fileName is hexFileName.
HexLoadResult LoadHexFileAt(const std::filesystem::path& path, std::string_view fileName,
                            Buffer& buffer, const DeviceInfo& device, bool eepromPageShowing);

// SaveHexFile onto the file at `path`; fileName is hexFileName.
HexSaveResult SaveHexFileAt(const std::filesystem::path& path, std::string_view fileName,
                            const Buffer& buffer, const DeviceInfo& device,
                            bool eepromPageShowing, bool confirmOverwrite,
                            const OverwriteQuestion& ask);

}  // namespace vornix
