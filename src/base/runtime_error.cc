/*
 * Turns an errno into a classic error number with a switch, then finds its text in a small table
 * by linear search. Both steps have a fallback, so a caller gets a filled-in error for whatever
 * number it passes.
 */
#include "base/runtime_error.h"

#include <cerrno>

namespace vornix {
namespace {

struct Entry {
  int number;
  const char* text;
};

constexpr Entry kTexts[] = {
    // clang-format off
    {5, "Illegal function call"},  {6, "Overflow"},
    {7, "Out of memory"},          {9, "Subscript out of range"},
    {23, "Line buffer overflow"},
    {52, "Bad file name or number"}, {53, "File not found"},
    {54, "Bad file mode"},         {55, "File already open"},
    {57, "Device I/O error"},      {58, "File already exists"},
    {61, "Disk full"},             {62, "Input past end of file"},
    {64, "Bad file name"},         {67, "Too many files"},
    {68, "Device unavailable"},    {70, "Permission denied"},
    {71, "Disk not ready"},        {72, "Disk-media error"},
    {75, "Path/File access error"}, {76, "Path not found"},
    // clang-format on
};

}  // namespace

RunTimeError RunTimeErrorFor(int number) {
  for (const Entry& e : kTexts)
    if (e.number == number) return {number, e.text};
  return {number, "Unprintable error"};
}

RunTimeError RunTimeErrorFromErrno(int err) {
  switch (err) {
    // Linux also reports ENOENT when a directory on the way is missing, so that case reads 53 and
    // not 76.
    case ENOENT: return RunTimeErrorFor(53);
    case ENOTDIR: return RunTimeErrorFor(76);
    case EACCES:
    case EPERM:
    case EROFS: return RunTimeErrorFor(70);
    case ENOSPC:
#ifdef EDQUOT
    // Guarded because not every platform defines it; a used-up quota reads as a full disk.
    case EDQUOT:
#endif
      return RunTimeErrorFor(61);
    case EEXIST: return RunTimeErrorFor(58);
    case EMFILE:
    case ENFILE: return RunTimeErrorFor(67);
    case ENAMETOOLONG: return RunTimeErrorFor(64);
    case ENXIO:
    case ENODEV: return RunTimeErrorFor(68);
    case ENOMEDIUM: return RunTimeErrorFor(71);
    case EIO: return RunTimeErrorFor(57);
    // Errno 0 lands here too, so call this only after a failure.
    default: return RunTimeErrorFor(75);
  }
}

}  // namespace vornix
