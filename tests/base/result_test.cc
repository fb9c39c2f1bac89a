/*
 * Checks that a Result holds either a value or an error, and that asking for the side it does not
 * hold throws std::logic_error instead of returning something made up.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.h"

namespace vornix {
namespace {

Result<int, RunTimeError> Parse(bool good) {
  if (!good) return Fail(RunTimeErrorFor(runtime_error::kFileNotFound));
  return 42;
}

TEST(Result, HoldsTheValueOrTheError) {
  const auto good = Parse(true);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 42);
  EXPECT_THROW((void)good.error(), std::logic_error);

  const auto bad = Parse(false);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().number, 53);
  EXPECT_EQ(bad.error().text, "File not found");
  EXPECT_THROW((void)bad.value(), std::logic_error);
}

// With value and error both std::string, the type cannot tell them apart: a plain string becomes
// the value, and only Fail makes an error.
TEST(Result, StringValueAndStringErrorStayApart) {
  const Result<std::string> value = std::string("ok");
  const Result<std::string> error = Fail(std::string("bad"));
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, "ok");
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error(), "bad");
}

TEST(Result, VoidResult) {
  const Result<void> fine = Ok();
  const Result<void> broken = Fail("no port");
  EXPECT_TRUE(fine.ok());
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), "no port");
}

}  // namespace
}  // namespace vornix
