// Tests that need a program of the system (tmux, gpasm, srecord's tools) are
// skipped, saying which, where it is not installed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace vornix::testing {

// Whether `program` is an executable file in a directory of PATH.
bool OnPath(const std::string& program);

// The first of `programs` that is not on PATH, or "".
std::string FirstMissing(std::initializer_list<const char*> programs);

}  // namespace vornix::testing

// Skips the test (at the top of its body or in SetUp) unless every program
// named is installed.
#define VORNIX_SKIP_WITHOUT(...)                                                                                      \
  do {                                                                                                                \
    if (const std::string vornix_missing_ = ::vornix::testing::FirstMissing({__VA_ARGS__}); !vornix_missing_.empty()) \
      GTEST_SKIP() << vornix_missing_ << " is not installed";                                                         \
  } while (false)
