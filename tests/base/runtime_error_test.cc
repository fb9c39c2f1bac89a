/*
 * Pins the translation of errno values into numbered errors with fixed texts, and the direct
 * lookup of a text by its number.
 */
#include "base/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vornix {
namespace {

// The mapping is many to one, so the errno cannot be recovered from the number: EACCES, EPERM and
// EROFS become 70, ENOSPC and EDQUOT 61, EISDIR and EINVAL 75.
TEST(RunTimeError, ErrnoMapsToTheClassicNumbersAndTexts) {
  struct Case {
    int err;
    int number;
    const char* text;
  };
  for (const Case& c : {
           Case{ENOENT, 53, "File not found"},
           Case{ENOTDIR, 76, "Path not found"},
           Case{EACCES, 70, "Permission denied"},
           Case{EPERM, 70, "Permission denied"},
           Case{EROFS, 70, "Permission denied"},
           Case{ENOSPC, 61, "Disk full"},
           Case{EDQUOT, 61, "Disk full"},
           Case{EEXIST, 58, "File already exists"},
           Case{EMFILE, 67, "Too many files"},
           Case{ENAMETOOLONG, 64, "Bad file name"},
           Case{ENXIO, 68, "Device unavailable"},
           Case{ENOMEDIUM, 71, "Disk not ready"},
           Case{EIO, 57, "Device I/O error"},
           Case{EISDIR, 75, "Path/File access error"},
           Case{EINVAL, 75, "Path/File access error"},
       }) {
    const RunTimeError e = RunTimeErrorFromErrno(c.err);
    EXPECT_EQ(e.number, c.number) << c.err;
    EXPECT_EQ(e.text, c.text) << c.err;
  }
}

TEST(RunTimeError, NumbersHaveTheirTexts) {
  EXPECT_EQ(RunTimeErrorFor(9).text, "Subscript out of range");
  EXPECT_EQ(RunTimeErrorFor(runtime_error::kPathNotFound).text, "Path not found");
  // A number without a text of its own gets the catch-all text but is itself kept, so 999 can
  // still be reported.
  EXPECT_EQ(RunTimeErrorFor(999).text, "Unprintable error");
  EXPECT_EQ(RunTimeErrorFor(999).number, 999);
}

}  // namespace
}  // namespace vornix
