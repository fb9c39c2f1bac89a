// Run-time errors as the user sees them: the classic BASIC error number and its
// text, mapped from the failure that Linux reports.
#pragma once

#include <string>

namespace vornix {

struct RunTimeError {
  int number = 0;
  std::string text;
};

namespace runtime_error {
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kLineBufferOverflow = 23;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace runtime_error

// The error for a number; unknown numbers read "Unprintable error".
RunTimeError RunTimeErrorFor(int number);

// The error for an errno value from a file operation.
RunTimeError RunTimeErrorFromErrno(int err);

}  // namespace vornix
