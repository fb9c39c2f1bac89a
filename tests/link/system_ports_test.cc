/*
 * Checks how LPT numbers are given to the kernel's parallel ports, and how the port list, the
 * parport state and the BIOS table are read. The numbering cases are plain data: ports and an
 * optional BIOS table go in, and the resulting numbers are compared in the same order. The reading
 * tests build a small proc, sys and dev tree under a temporary root and pass that root in, so no
 * real port or memory is touched.
 */
#include "link/system_ports.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vornix {
namespace {

namespace fs = std::filesystem;

SystemPort Port(int index, std::uint16_t base) {
  SystemPort p;
  p.index = index;
  p.base = base;
  return p;
}

// Takes the ports by value because NumberLptPorts writes the numbers into the vector it is given.
std::vector<int> Numbers(std::vector<SystemPort> ports, const std::optional<BiosLptTable>& bios) {
  NumberLptPorts(ports, bios);
  std::vector<int> lpt;
  for (const SystemPort& p : ports) lpt.push_back(p.lpt);
  return lpt;
}

TEST(NumberLptPorts, AsTheBiosNumbersThem) {
  struct Case {
    const char* name;
    std::vector<SystemPort> ports;  // in the kernel's order
    std::optional<BiosLptTable> bios;
    // One number per port, in the order of ports; 0 means none. With 0x378 and 0x278 holding 1 and
    // 2, 0xD000 gets 3 and 0xD010, the fourth, gets 0.
    std::vector<int> lpt;
  };
  const BiosLptTable kNone{};
  const Case cases[] = {
      {"AcpiListsTheSecondPortFirst", {Port(0, 0x278), Port(1, 0x378)}, std::nullopt, {2, 1}},
      {"AllThreeClassicBases", {Port(0, 0x278), Port(1, 0x378), Port(2, 0x3BC)}, std::nullopt, {3, 2, 1}},
      {"PciCardsFollowInTheKernelsOrder", {Port(0, 0xD010), Port(1, 0x378), Port(2, 0xD000)}, std::nullopt, {2, 1, 3}},
      {"MoreThanThreePortsLeaveTheLastWithoutANumber",
       {Port(0, 0xD000), Port(1, 0x378), Port(2, 0x278), Port(3, 0xD010)},
       std::nullopt,
       {3, 1, 2, 0}},
      {"TheBiosTableDecides", {Port(0, 0x378), Port(1, 0x278)}, BiosLptTable{0x278, 0x378, 0}, {2, 1}},
      {"APortTheBiosDoesNotListTakesTheNextFreeNumber",
       {Port(0, 0xD000), Port(1, 0x378)},
       BiosLptTable{0, 0x378, 0},
       {1, 2}},
      {"AnEmptyBiosTableCountsAsUnreadable", {Port(0, 0x278), Port(1, 0x378)}, kNone, {2, 1}},
      {"AUsbAdapterGetsNoNumber", {Port(0, 0), Port(1, 0x378)}, std::nullopt, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers(c.ports, c.bios), c.lpt) << c.name;
}

class SystemPortsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test its own directory: CTest runs them at the same time.
    root = fs::path(::testing::TempDir()) /
           (std::string("link_system_ports_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an interrupted run may have left, since a stale port directory would be listed
    // too.
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary) << text;
  }
  fs::path root;
};

TEST_F(SystemPortsFiles, ListsBaseModesDriversAndTheHolder) {
  // The base is decimal text: 888 is 0x378.
  Write("proc/sys/dev/parport/parport1/base-addr", "888\t1912\n");
  Write("proc/sys/dev/parport/parport1/modes", "PCSPP,TRISTATE,EPP\n");
  Write("proc/sys/dev/parport/parport1/devices/active", "lp\n");
  Write("proc/sys/dev/parport/parport1/devices/lp/timeslice", "200\n");
  Write("proc/sys/dev/parport/parport1/devices/ppdev1/timeslice", "200\n");
  // Port 0 is written after port 1 but must be listed first.
  Write("proc/sys/dev/parport/parport0/base-addr", "0\t0\n");
  Write("proc/sys/dev/parport/parport0/devices/active", "none\n");
  // A directory beside the ports that is not a port; listing it would break the size check.
  Write("proc/sys/dev/parport/default/timeslice", "200\n");
  fs::create_directories(root / "sys/module/uss720");
  const auto ports = ListSystemPorts(root);
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].index, 0);
  EXPECT_TRUE(ports[0].usb());
  EXPECT_EQ(ports[0].adapter, "uss720");
  EXPECT_EQ(ports[0].active, "");
  EXPECT_EQ(ports[1].index, 1);
  EXPECT_EQ(ports[1].base, 0x378);
  EXPECT_EQ(ports[1].modes, "PCSPP,TRISTATE,EPP");
  EXPECT_EQ(ports[1].devices, (std::vector<std::string>{"lp", "ppdev1"}));
  EXPECT_EQ(ports[1].active, "lp");
  EXPECT_TRUE(ParportLoaded(root));
  EXPECT_FALSE(ParportLoaded(root / "nothing"));
  EXPECT_TRUE(ListSystemPorts(root / "nothing").empty());
}

TEST_F(SystemPortsFiles, TheBiosDataAreaIsThreeWordsAt408) {
  EXPECT_EQ(ReadBiosDataArea(root), std::nullopt);
  std::string mem(0x408, '\0');
  // The length is given because the literal holds zero bytes. Words are little-endian: 78 03 is
  // 0x0378.
  mem += std::string("\x78\x03\x78\x02\x00\x00", 6);
  Write("dev/mem", mem);
  EXPECT_EQ(ReadBiosDataArea(root), (BiosLptTable{0x378, 0x278, 0}));
  // 0x40A bytes cover only the first word, and a partial table counts as none.
  Write("dev/mem", std::string(0x40A, '\0'));  // cut short
  EXPECT_EQ(ReadBiosDataArea(root), std::nullopt);
}

}  // namespace
}  // namespace vornix
