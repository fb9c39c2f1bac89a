// vornix-cli ports against simulated programmers: each port with its LPT
// number and base, and whether a programmer answers there.
#include <gtest/gtest.h>

#include "cli_process.h"

namespace vornix::cli::testing {
namespace {

class PortsCommand : public CliTest {};

// Runs the same two simulated programmers twice, once for the text report and once for JSON, so
// both forms are held to the same facts.
TEST_F(PortsCommand, ListsEachPortAndWhereAProgrammerAnswers) {
  const std::vector<std::string> args = {"--simulate=lpt=1,serial=4242", "--simulate=lpt=3,no-power,port=standard",
                                         "ports"};
  const Ran r = Cli(args);
  // A port where no programmer answers is still a successful listing: LPT3 has no power, yet the
  // exit code stays 0.
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "LPT1: simulated programmer, base 0x378\n"
            "  this user can open it\n"
            "  programmer: answers (BIDIRECTIONAL port), firmware serial # 4242\n"
            "LPT3: simulated programmer, base 0x3BC\n"
            "  this user can open it\n"
            "  programmer: no programmer answers\n");

  std::vector<std::string> withJson = args;
  withJson.insert(withJson.begin(), "--json");
  const Ran j = Cli(withJson);
  ASSERT_EQ(j.code, 0) << j.out << j.err;
  const testjson::Value v = j.json();
  EXPECT_EQ(v["command"].text, "ports");
  // Stops the test here on a wrong count, since items 0 and 1 are indexed below.
  ASSERT_EQ(v["ports"].items.size(), 2u);
  const testjson::Value& first = v["ports"].items[0];
  EXPECT_EQ(first["lpt"].number, 1);
  EXPECT_EQ(first["base"].text, "0x378");
  EXPECT_TRUE(first["usable"].boolean);
  EXPECT_TRUE(first["programmer"].boolean);
  EXPECT_EQ(first["firmware_serial"].number, 4242);
  // Entries follow the listing, not the LPT number: index 1 is LPT3, as no LPT2 is simulated.
  const testjson::Value& third = v["ports"].items[1];
  EXPECT_EQ(third["lpt"].number, 3);
  // The kind is checked as well, so that a null cannot pass for false.
  EXPECT_EQ(third["programmer"].kind, testjson::Value::Kind::Bool);
  EXPECT_FALSE(third["programmer"].boolean);
  EXPECT_TRUE(third["firmware_serial"].isNull());
}

}  // namespace
}  // namespace vornix::cli::testing
