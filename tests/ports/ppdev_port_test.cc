/*
 * Runs PpdevPort against FakeParport, which plays both the driver and the port hardware and logs
 * each ioctl. The tests compare what the port reports with what reached the driver, since the port
 * keeps part of the control byte to itself. The fake outlives the port, so its state can still be
 * read after a close. Separate table cases cover opens that are refused, and the last test drives
 * the backend through PreparePort and PlatformPortOpener.
 */
#include "ports/ppdev_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "link/communication_failure.h"
#include "link/port_discovery.h"
#include "ports/direct_port.h"
#include "ports/fake_direct_io.h"
#include "ports/fake_parport.h"
#include "ports/port_factory.h"

namespace vornix {
namespace {

using testing::FakeParport;

// driver is a member and the ports are locals of the test bodies, so a port's destructor still
// finds its driver alive.
class PpdevPortTest : public ::testing::Test {
 protected:
  // Opens kernel port index as LPT index + 1. The log is emptied after the open, so that later
  // checks on calls see the test's own requests and not the claim and mode query. State to be met
  // at opening, such as modes or reversed, has to be set before this call.
  std::unique_ptr<PpdevPort> OpenPort(int index = 0) {
    auto port = PpdevPort::Open(index, index + 1, driver);
    EXPECT_TRUE(port.ok()) << port.error();
    driver.calls.clear();
    return port.ok() ? std::move(port).value() : nullptr;
  }
  FakeParport driver;
};

// Shared, so that the printer driver registered on the port does not stand
// in the way.
TEST_F(PpdevPortTest, OpensReadWriteAndClaimsWithoutExclusiveAccess) {
  driver.devices = std::vector<std::string>{"lp"};
  // Index 2 with LPT number 1: the path must come from the index, the number being for messages.
  auto opened = PpdevPort::Open(2, 1, driver);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::unique_ptr<PpdevPort> port = std::move(opened).value();
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(driver.openedPath, "/dev/parport2");
  EXPECT_EQ(driver.openFlags & O_ACCMODE, O_RDWR);
  const auto requests = driver.Requests();
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests[0], PPCLAIM);
  // With PPEXCL the fake would refuse the claim with ENXIO, because "lp" is registered.
  EXPECT_TRUE(driver.ValuesOf(PPEXCL).empty());
  EXPECT_FALSE(driver.exclusive);
  EXPECT_TRUE(driver.claimed);
  EXPECT_TRUE(port->tristate());
}

TEST_F(PpdevPortTest, ControlBitsFourAndFiveAreKeptByTheBackend) {
  auto port = OpenPort();
  // The driver started with 0x0C; bits 4 and 5 are ours.
  EXPECT_EQ(port->ReadControl(), 0x0C);
  // 0x3C is split: 0x0C goes to the driver and 0x30 stays in the port, which joins them again on
  // reading. Likewise 0x1D below leaves 0x0D in the driver, with bit 4 remembered and bit 5
  // cleared.
  port->WriteControl(0x3C);
  EXPECT_EQ(port->ReadControl(), 0x3C);
  EXPECT_EQ(driver.control, 0x0C);
  port->WriteControl(0x1D);
  EXPECT_EQ(port->ReadControl(), 0x1D);
  EXPECT_EQ(driver.control, 0x0D);
  port->WriteControl(0x01);
  EXPECT_EQ(port->ReadControl(), 0x01);
  // The driver never sees bits 4-7.
  for (int v : driver.ValuesOf(PPWCONTROL)) EXPECT_EQ(v & 0xF0, 0) << v;
}

TEST_F(PpdevPortTest, DirectionChangesBecomePpdatadirOnlyWhenBitFiveChanges) {
  auto port = OpenPort();
  // The driver starts at 0x0C. 0x20 turns the lines round and changes the low bits to 0, giving
  // both requests; 0x22 and the next 0x20 change the low bits alone. The first 0x00 changes
  // direction alone, 0x02 and 0x00 the low bits again, and the last two the direction. That makes
  // four direction requests and five control writes.
  for (std::uint8_t v : {0x20, 0x22, 0x20, 0x00, 0x02, 0x00, 0x20, 0x00}) port->WriteControl(v);
  EXPECT_EQ(driver.ValuesOf(PPDATADIR), (std::vector<int>{1, 0, 1, 0}));
  // Bits 0-3 go to the driver only when they change.
  EXPECT_EQ(driver.ValuesOf(PPWCONTROL), (std::vector<int>{0x00, 0x02, 0x00, 0x02, 0x00}));
}

TEST_F(PpdevPortTest, ReversedLinesReadWhatTheFarEndDrives) {
  auto port = OpenPort();
  // Differs from the latch value written below, so the byte read tells which side drives the
  // lines.
  driver.lines = 0xC3;
  port->WriteData(0x00);
  EXPECT_EQ(port->ReadData(), 0x00);
  port->WriteControl(0x20);
  EXPECT_TRUE(driver.reversed);
  EXPECT_EQ(port->ReadData(), 0xC3);
  // Clearing bit 5 must switch the lines back, which PPWCONTROL alone would not.
  port->WriteControl(0x00);
  EXPECT_FALSE(driver.reversed);
  EXPECT_EQ(port->ReadData(), 0x00);
}

TEST_F(PpdevPortTest, LeftReversedByThePreviousUserStartsDriving) {
  // Set before the open: the port has to switch the direction back itself, as a cleared bit 5 in a
  // later write would look like no change.
  driver.reversed = true;
  auto port = OpenPort();
  EXPECT_FALSE(driver.reversed);
  EXPECT_EQ(port->ReadControl() & 0x20, 0);
}

TEST_F(PpdevPortTest, WithoutTristateTheDirectionIsNeverSwitched) {
  driver.modes = PARPORT_MODE_PCSPP;
  auto port = OpenPort();
  EXPECT_FALSE(port->tristate());
  port->WriteData(0x00);
  port->WriteControl(0x20);
  // The read-back test of the port type: a standard port gives back what was written.
  EXPECT_EQ(port->ReadData(), 0x00);
  port->WriteData(0x5A);
  EXPECT_EQ(port->ReadData(), 0x5A);
  // Bit 5 still reads back as written, though the direction was not touched.
  EXPECT_EQ(port->ReadControl(), 0x20);
  port->WriteControl(0x00);
  EXPECT_TRUE(driver.ValuesOf(PPDATADIR).empty());
  // ReadData returned the right bytes without asking the driver, so on such a port they come from
  // the value last written.
  EXPECT_TRUE(driver.ValuesOf(PPRDATA).empty());
  EXPECT_FALSE(driver.reversed);
  EXPECT_TRUE(port->Close().ok());
  EXPECT_TRUE(driver.ValuesOf(PPDATADIR).empty());
}

// The exit steps end on the select line's release: nothing written after
// them may assert it again.
TEST_F(PpdevPortTest, CloseReleasesAndLeavesTheLinesAsTheyAre) {
  // Values from before the open, which Close must not restore: going back from 0x04 to 0x0C would
  // set bit 3, the select line, again.
  driver.latch = 0x81;
  driver.control = 0x0C;
  auto port = OpenPort();
  port->WriteData(0x33);
  port->WriteControl(0x24);
  port->WriteControl(0x04);
  driver.calls.clear();
  EXPECT_TRUE(port->Close().ok());
  // The release is the whole of the closing traffic; a data or control write here would disturb
  // the lines the caller has just set.
  EXPECT_EQ(driver.Requests(), (std::vector<unsigned long>{PPRELEASE}));
  EXPECT_EQ(driver.latch, 0x33);
  EXPECT_EQ(driver.control, 0x04);
  EXPECT_FALSE(driver.claimed);
  EXPECT_FALSE(driver.isOpen);
  // A second close (and the destructor) does nothing more.
  driver.calls.clear();
  EXPECT_TRUE(port->Close().ok());
  port.reset();
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(PpdevPortTest, DestructorReleases) {
  {
    auto port = OpenPort();
    // No Close follows: the end of the scope has to release the port, and the byte must remain in
    // the data register.
    port->WriteData(0x99);
  }
  EXPECT_EQ(driver.latch, 0x99);
  EXPECT_FALSE(driver.claimed);
  EXPECT_FALSE(driver.isOpen);
}

TEST_F(PpdevPortTest, AFailingCallEndsTheExchangeAndStopsThePort) {
  auto port = OpenPort();
  driver.failWith[PPRSTATUS] = EIO;
  // A try block instead of EXPECT_THROW, because the message is checked as well.
  try {
    port->ReadStatus();
    ADD_FAILURE() << "no CommunicationFailure";
  } catch (const CommunicationFailure& e) {
    EXPECT_STREQ(e.what(),
                 "The parallel port LPT1 stopped answering: reading the status register failed: "
                 "Input/output error.");
  }
  driver.calls.clear();
  // The driver would now answer again, so the exceptions below come from the port's own memory of
  // the failure. The empty log confirms that nothing more was sent after it.
  driver.failWith.clear();
  EXPECT_THROW(port->WriteData(0x12), CommunicationFailure);
  EXPECT_THROW(port->WriteControl(0x01), CommunicationFailure);
  EXPECT_THROW(port->ReadData(), CommunicationFailure);
  EXPECT_TRUE(driver.calls.empty());
  // Closing still releases the port.
  EXPECT_TRUE(port->Close().ok());
  EXPECT_FALSE(driver.claimed);
  EXPECT_FALSE(driver.isOpen);
}

TEST_F(PpdevPortTest, StatusPassesThrough) {
  auto port = OpenPort();
  // The raw byte is expected, with no bit masked or inverted.
  driver.status = 0x87;
  EXPECT_EQ(port->ReadStatus(), 0x87);
}

// An errno of 0 lets that step succeed. devices has two kinds of nothing: nullopt, which is also
// what {} gives in the rows, means the holders cannot be listed, and an empty vector means a known
// port with no driver registered. active names the current holder, or is empty.
struct OpenFailure {
  const char* name;
  int openErrno;
  int claimErrno;
  std::optional<std::vector<std::string>> devices;
  const char* active;
  const char* says;  // the whole explanation: several share phrases
};

// Without it, gtest prints the case as raw bytes, padding and all: memcheck
// rightly calls those uninitialised.
void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class PpdevOpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(PpdevOpenFailureTest, SaysWhatToDoAndLeavesNothingOpen) {
  const OpenFailure& c = GetParam();
  FakeParport driver;
  driver.openErrno = c.openErrno;
  driver.claimErrno = c.claimErrno;
  driver.devices = c.devices;
  driver.active = c.active;
  const auto port = PpdevPort::Open(0, 1, driver);
  ASSERT_FALSE(port.ok());
  EXPECT_EQ(port.error(), c.says);
  // Matters most where the claim fails: the device is open by then and has to be closed before the
  // error is returned.
  EXPECT_FALSE(driver.isOpen);
  EXPECT_FALSE(driver.claimed);
}

const std::vector<std::string> kLp{"lp"};

// The rows follow the order of opening. First the open itself fails, and its errno picks the text.
// Then, with both errnos 0, the holder alone causes the refusal, worded by its name: lp is the
// printer, ppdev0 a program, plip a driver to unload. In AnotherProgramHoldsIt lp is registered
// too, but the active one counts. Last, the claim fails: ENXIO without a holder list means no such
// port, while ENODEV on a listed one is reported as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Errors, PpdevOpenFailureTest,
    ::testing::Values(
        OpenFailure{"NoPermission",
                    EACCES,
                    0,
                    {},
                    "",
                    "No permission to open /dev/parport0 (LPT1): the user needs read and write "
                    "access to it, usually by membership of the lp group (sudo usermod -aG lp "
                    "$USER, then log in again)."},
        OpenFailure{"NoDeviceNode",
                    ENOENT,
                    0,
                    {},
                    "",
                    "/dev/parport0 does not exist, so LPT1 cannot be used: load the ppdev module "
                    "(sudo modprobe ppdev)."},
        OpenFailure{"NoPpdevDriver",
                    ENXIO,
                    0,
                    {},
                    "",
                    "/dev/parport0 has no driver behind it: load the ppdev module (sudo modprobe "
                    "ppdev)."},
        OpenFailure{
            "OpenBusy", EBUSY, 0, {}, "", "/dev/parport0 (LPT1) is in use by another program: end it and try again."},
        OpenFailure{"NoSuchPort", 0, ENXIO, std::nullopt, "",
                    "There is no parallel port LPT1: /dev/parport0 has no port behind it (is the "
                    "parport_pc module loaded? sudo modprobe parport_pc)."},
        OpenFailure{"PrinterDriverPrinting", 0, 0, kLp, "lp",
                    "LPT1 (/dev/parport0) is in use by the printer driver, which is printing on "
                    "it: wait until the print job ends (or cancel it) and try again."},
        OpenFailure{"AnotherProgramHoldsIt", 0, 0, std::vector<std::string>{"lp", "ppdev0"}, "ppdev0",
                    "LPT1 (/dev/parport0) is in use by another program (fuser -v /dev/parport0 "
                    "shows which): end it and try again."},
        OpenFailure{"AnotherDriverHoldsIt", 0, 0, std::vector<std::string>{"plip"}, "plip",
                    "LPT1 (/dev/parport0) is in use by the plip driver: unload it (sudo modprobe "
                    "-r plip) and try again."},
        OpenFailure{"ClaimWaitedInVain", 0, EINTR, std::vector<std::string>{}, "",
                    "LPT1 (/dev/parport0) stayed in use by another driver or program: end it and "
                    "try again."},
        OpenFailure{"ClaimRefusedOnAKnownPort", 0, ENODEV, std::vector<std::string>{}, "",
                    "LPT1 (/dev/parport0) could not be claimed: the kernel refused it (No such "
                    "device)."}),
    [](const auto& test) { return std::string(test.param.name); });

// The claim waits while someone holds the port, so a holder is named before
// any claim is tried.
TEST(PpdevOpen, AHeldPortIsNotClaimed) {
  FakeParport driver;
  driver.devices = kLp;
  driver.active = "lp";
  ASSERT_FALSE(PpdevPort::Open(0, 1, driver).ok());
  EXPECT_TRUE(driver.ValuesOf(PPCLAIM).empty());
  // Registered but not printing: the printer driver does not stand in the way.
  driver.active = "";
  EXPECT_TRUE(PpdevPort::Open(0, 1, driver).ok());
}

TEST(PpdevOpen, AFailedModeQueryReleasesTheClaim) {
  FakeParport driver;
  // The modes are read after the claim, so this failure comes with the device open and the port
  // held, and both have to be given back.
  driver.failWith[PPGETMODES] = ENODEV;
  const auto port = PpdevPort::Open(0, 1, driver);
  ASSERT_FALSE(port.ok());
  EXPECT_EQ(port.error(), "LPT1 (/dev/parport0) was claimed but reading its modes failed: No such device.");
  EXPECT_FALSE(driver.claimed);
  EXPECT_FALSE(driver.isOpen);
}

TEST(PpdevOpen, TheLinkPreparesThePortThroughTheBackend) {
  FakeParport driver;
  // All four low bits are set so that the clearing shows: 0x0F without bits 0 and 1 is 0x0C.
  driver.control = 0x0F;
  testing::FakeDirectIo direct;
  PortTable table;
  table.lptBase = {0x378, 0, 0};
  table.parport = {1, -1, -1};  // LPT1 is the kernel's second port
  // The opener needs the table to turn LPT1 into kernel index 1; the number alone would suggest
  // /dev/parport0.
  PlatformPortOpener opener(PortBackend::Ppdev, driver, direct, table);
  LinkPort link;
  std::string why;
  ASSERT_TRUE(PreparePort(link, table, 1, opener, &why)) << why;
  EXPECT_EQ(driver.openedPath, "/dev/parport1");
  // Bits 5, 4, 0 and 1 cleared; INIT and SELECT IN left as they were.
  EXPECT_EQ(link.controlShadow, 0x0C);
  EXPECT_EQ(driver.control, 0x0C);
  EXPECT_FALSE(driver.reversed);
  // Detaching has to close the device without a further change to the control lines.
  link.Detach();
  EXPECT_EQ(driver.control, 0x0C);
  EXPECT_FALSE(driver.isOpen);
  EXPECT_TRUE(direct.log.empty());
}

}  // namespace
}  // namespace vornix
