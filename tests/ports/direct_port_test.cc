/*
 * Runs DirectPort and GrantedDirectIo against FakeDirectIo, whose register map and log take the
 * place of the hardware and of ioperm. A test sets registers, errno and privilege, opens a port,
 * and then reads the log, in which kind p marks a permission request. Open yields either a port,
 * which gives up its access on Close or destruction, or an error text. GrantedDirectIo is put
 * between the two to obtain permission ahead of time, so that later opens work after the privilege
 * has gone.
 */
#include "ports/direct_port.h"

#include <gtest/gtest.h>

#include "ports/fake_direct_io.h"

namespace vornix {
namespace {

using testing::FakeDirectIo;

TEST(DirectPort, RegistersAreBasePlusZeroOneTwo) {
  FakeDirectIo io;
  io.registers = {{0x378, 0x42}, {0x379, 0x7F}, {0x37A, 0xCC}};
  auto opened = DirectPort::Open(0x378, io);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::unique_ptr<DirectPort> port = std::move(opened).value();
  ASSERT_FALSE(io.log.empty());
  // Permission has to be the first entry: on real hardware, touching a port before ioperm has
  // allowed it ends the process with a fault.
  EXPECT_EQ(io.log[0].kind, 'p');
  EXPECT_EQ(io.log[0].port, 0x378u);
  EXPECT_EQ(io.permitted, 3);

  // Status and control are returned raw, with no bit masked or inverted: 0xCC keeps its two top
  // bits.
  EXPECT_EQ(port->ReadStatus(), 0x7F);
  EXPECT_EQ(port->ReadControl(), 0xCC);
  port->WriteData(0x5A);
  EXPECT_EQ(io.registers[0x378], 0x5A);
  EXPECT_EQ(port->ReadData(), 0x5A);
  // The direction bit goes to the hardware as it is.
  port->WriteControl(0x21);
  EXPECT_EQ(io.registers[0x37A], 0x21);
}

// The exit steps end on the select line's release: nothing written after
// them may assert it again.
TEST(DirectPort, CloseGivesUpAccessAndLeavesTheLinesAsTheyAre) {
  FakeDirectIo io;
  // These values differ from the ones written below, so a Close that put the old contents back
  // would be noticed.
  io.registers = {{0x278, 0x42}, {0x27A, 0x0C}};
  auto opened = DirectPort::Open(0x278, io);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::unique_ptr<DirectPort> port = std::move(opened).value();
  port->WriteData(0x00);
  port->WriteControl(0x04);
  io.log.clear();
  EXPECT_TRUE(port->Close().ok());
  EXPECT_EQ(io.registers[0x278], 0x00);
  EXPECT_EQ(io.registers[0x27A], 0x04);
  // The log was cleared just before Close, so its single entry is the request that withdraws
  // permission (value 0), with no register write beside it.
  ASSERT_EQ(io.log.size(), 1u);
  EXPECT_EQ(io.log[0].kind, 'p');
  EXPECT_EQ(io.log[0].value, 0);
  EXPECT_EQ(io.permitted, 0);
  io.log.clear();
  port.reset();  // already closed: nothing more
  EXPECT_TRUE(io.log.empty());
}

TEST(DirectPort, DestructorGivesUpAccess) {
  FakeDirectIo io;
  {
    // The result owns the port, so the end of this block runs the destructor before the checks.
    // The data register keeping 0xEE shows that nothing is written back.
    auto port = DirectPort::Open(0x3BC, io);
    ASSERT_TRUE(port.ok()) << port.error();
    (*port)->WriteData(0xEE);
  }
  EXPECT_EQ(io.registers[0x3BC], 0xEE);
  EXPECT_EQ(io.permitted, 0);
}

// What a refused ioperm means depends on who asks and on the kernel.
TEST(DirectPort, FailuresSayWhatIsTrueAndWhatToDo) {
  struct Case {
    int err;
    bool privileged;
    const char* lockdown;
    const char* says;
  };
  // A reported lockdown decides the text before privilege does, since becoming root would not help
  // there: the confidentiality case has no privilege and still is not told to run as root. That
  // advice is given only for EPERM without privilege and with lockdown at none.
  const Case cases[] = {
    {EPERM, false, "none",
     "Direct access to the port at 378 (HEX) needs root (or the CAP_SYS_RAWIO capability): run "
     "the program as root, or use --port=ppdev."},
    {EPERM, true, "integrity",
     "Direct access to the port at 378 (HEX) is refused: the kernel is locked down (integrity, "
     "/sys/kernel/security/lockdown), which forbids port I/O even for root. Use --port=ppdev "
     "(the parport_pc and ppdev modules) instead."},
    {EPERM, false, "confidentiality",
     "Direct access to the port at 378 (HEX) is refused: the kernel is locked down "
     "(confidentiality, /sys/kernel/security/lockdown), which forbids port I/O even for root. "
     "Use --port=ppdev (the parport_pc and ppdev modules) instead."},
    {EPERM, true, "",
     "Direct access to the port at 378 (HEX) is refused even with root's rights: the kernel "
     "forbids port I/O here (kernel lockdown or a security policy). Use --port=ppdev (the "
     "parport_pc and ppdev modules) instead."},
#if defined(__x86_64__) || defined(__i386__)
    {ENOSYS, true, "none",
     "Direct access to the port at 378 (HEX) is impossible: this kernel was built without port "
     "I/O permission (ioperm answers ENOSYS). Use --port=ppdev with the parport_pc and ppdev "
     "modules instead."},
#endif
    {EIO, true, "none", "Direct access to the port at 378 (HEX) failed: Input/output error."},
  };
  for (const Case& c : cases) {
    FakeDirectIo io;
    io.iopermErrno = c.err;
    io.privileged = c.privileged;
    io.lockdown = c.lockdown;
    const auto port = DirectPort::Open(0x378, io);
    ASSERT_FALSE(port.ok());
    EXPECT_EQ(port.error(), c.says);
    // Nothing touched the port without permission.
    for (const auto& a : io.log) EXPECT_EQ(a.kind, 'p');
  }
}

TEST(DirectPort, ABaseThatCannotHoldThreeRegistersIsRefusedWithoutIoperm) {
  // Three registers from 0xFFFE would need 0xFFFE, 0xFFFF and 0x10000, the last of which no longer
  // fits in 16 bits; 0 is refused as a base too. Both are reported as EINVAL, though the system
  // was not asked.
  for (std::uint16_t base : {std::uint16_t{0}, std::uint16_t{0xFFFE}}) {
    FakeDirectIo io;
    const auto port = DirectPort::Open(base, io);
    ASSERT_FALSE(port.ok());
    EXPECT_EQ(port.error(), DirectOpenError(base, EINVAL));
    EXPECT_TRUE(io.log.empty());
  }
}

TEST(DirectPort, AvailableExactlyOnX86) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_TRUE(DirectIoAvailable());
#else
  EXPECT_FALSE(DirectIoAvailable());
  const auto port = DirectPort::Open(0x378);
  ASSERT_FALSE(port.ok());
  EXPECT_NE(port.error().find("only available on x86"), std::string::npos);
#endif
}

}  // namespace
}  // namespace vornix

namespace vornix {
namespace {

// Granted while the privilege lasted: opening, closing and opening again
// need no ioperm of their own, and the access stays; a grant that failed
// fails the Open with its own reason, not with the privilege's absence.
TEST(GrantedDirectIo, GrantedPortsOpenAgainWithoutPrivilegeAndFailedGrantsSayWhy) {
  FakeDirectIo io;
  io.privileged = true;
  GrantedDirectIo granted(io);
  const std::uint16_t bases[] = {0x378, 0, 0x278};
  // The first call covers 0x378 alone and succeeds. The errno set after it makes the second call,
  // for 0 and 0x278, fail at 0x278. That leaves two requests in the log and three permitted ports.
  granted.Grant(bases, 1);
  io.iopermErrno = EINVAL;
  granted.Grant(bases + 1, 2);
  ASSERT_EQ(io.log.size(), 2u) << "a base of 0 is not asked for";
  EXPECT_EQ(io.permitted, 3);

  io.iopermErrno = EPERM;  // the privilege is gone from here on
  io.privileged = false;
  io.log.clear();
  // The second round is the real check: had the first Close given the access back, this Open would
  // need an ioperm that now fails with EPERM.
  for (int round = 0; round < 2; ++round) {
    auto port = DirectPort::Open(0x378, granted);
    ASSERT_TRUE(port.ok()) << port.error();
    EXPECT_TRUE((*port)->Close().ok());
  }
  for (const auto& a : io.log) EXPECT_NE(a.kind, 'p') << "ioperm reached the system";
  EXPECT_EQ(io.permitted, 3);

  auto failed = DirectPort::Open(0x278, granted);
  ASSERT_FALSE(failed.ok());
  // 0x278 reports the EINVAL and the privilege from the time of the grant, not the present EPERM.
  // 0x3BC was not among the granted bases, so its error describes the present state, without
  // privilege.
  EXPECT_EQ(failed.error(), DirectOpenError(0x278, EINVAL, true, "none"));
  auto outside = DirectPort::Open(0x3BC, granted);
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error(), DirectOpenError(0x3BC, EPERM, false, "none"));
}

}  // namespace
}  // namespace vornix
