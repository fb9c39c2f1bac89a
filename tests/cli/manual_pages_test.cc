// The manual pages name the version that the programs print: the number is
// project(VERSION) in CMakeLists.txt, and the pages are not generated.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/version.h"

namespace vornix::cli::testing {
namespace {

// The fourth field of the page's .TH line: `.TH NAME 1 "DATE" "SOURCE" ...`.
std::string TitleSource(const std::string& page) {
  std::ifstream in(std::string(VORNIX_SOURCE_DIR) + "/docs/" + page);
  std::string line;
  while (std::getline(in, line) && line.rfind(".TH ", 0) != 0) {
  }
  // Quoted fields: the date is the first, the source the second.
  std::string::size_type at = 0;
  for (int quote = 0; quote < 3; ++quote) {
    at = line.find('"', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  return line.substr(at, line.find('"', at) - at);
}

TEST(ManualPages, NameTheVersionTheProgramsPrint) {
  for (const char* page : {"vornix.1", "vornix-cli.1"})
    EXPECT_EQ(TitleSource(page), std::string("vornix ") + kVersion) << "docs/" << page;
}

}  // namespace
}  // namespace vornix::cli::testing
