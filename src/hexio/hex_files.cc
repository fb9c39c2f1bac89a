#include "hexio/hex_files.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vornix {

Result<std::istream*, RunTimeError> HexFileSource::Open() {
  file_.reset();
  auto file = InputFile::Open(path_.string());
  if (!file) return Fail(file.error());
  file_ = std::move(file).value();
  return &file_->stream();
}

HexFileSink::HexFileSink(std::filesystem::path target, FileWriteOps& ops) : target_(std::move(target)), ops_(ops) {}

bool HexFileSink::Exists() const {
  // Only a file can be overwritten: a directory or a device in the way is
  // refused by the save itself, and asking first whether to overwrite it
  // would promise what the save will not do.
  std::error_code ec;
  return std::filesystem::is_regular_file(target_, ec);
}

Result<std::ostream*, RunTimeError> HexFileSink::Create() {
  file_.reset();
  auto file = AtomicFile::Open(target_.string(), ops_);
  if (!file) return Fail(file.error());
  file_.emplace(std::move(file).value());
  return &file_->stream();
}

Result<void, RunTimeError> HexFileSink::Commit() {
  if (!file_ || !file_->open()) throw std::logic_error("HexFileSink: Commit without Create");
  auto committed = file_->Commit();
  file_.reset();
  return committed;
}

RunTimeError HexFileSink::Abandon() {
  RunTimeError cause = RunTimeErrorFor(runtime_error::kDeviceIoError);
  if (file_) {
    if (auto status = file_->status(); !status) cause = status.error();
    file_->Abandon();
    file_.reset();
  }
  return cause;
}

std::string HexFileSink::temporaryPath() const { return file_ ? file_->temporaryPath() : std::string(); }

HexLoadResult LoadHexFileAt(const std::filesystem::path& path, std::string_view fileName, Buffer& buffer,
                            const DeviceInfo& device, bool eepromPageShowing, HexNameRule names) {
  HexFileSource source(path);
  return LoadHexFile(fileName, source, buffer, device, eepromPageShowing, names);
}

HexSaveResult SaveHexFileAt(const std::filesystem::path& path, std::string_view fileName, const Buffer& buffer,
                            const DeviceInfo& device, bool eepromPageShowing, bool confirmOverwrite,
                            const OverwriteQuestion& ask) {
  HexFileSink sink(path);
  return SaveHexFile(fileName, sink, buffer, device, eepromPageShowing, confirmOverwrite, ask);
}

}  // namespace vornix
