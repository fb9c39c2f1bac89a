// A set-ID start played on a fake kernel: which IDs and capabilities the
// process holds, what each call may change (as Linux decides it), and the
// order of every call, the port grants among them.
#include "core/direct_io_privilege.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/port_source.h"
#include "ports/direct_port.h"

namespace vornix {
namespace {

constexpr uid_t kUser = 1000;
constexpr gid_t kUserGroup = 1000;
constexpr gid_t kLpGroup = 7;

class FakeKernel : public PrivilegeCalls, public DirectIoSyscalls {
 public:
  static constexpr unsigned kSame = static_cast<unsigned>(-1);
  uid_t ruid = kUser, euid = kUser, suid = kUser;
  gid_t rgid = kUserGroup, egid = kUserGroup, sgid = kUserGroup;
  bool caps = false;      // a permitted capability set that is not empty
  int failSetResUid = 0;  // errno for the next SetResUid that changes something
  std::vector<std::string> calls;

  // Installed set-user-ID root, run by the user: root's capabilities come with it.
  void SetUidRoot() {
    euid = suid = 0;
    caps = true;
  }

  // CAP_SYS_RAWIO, which ioperm needs.
  bool privileged() const { return caps; }

  int GetResUid(uid_t& r, uid_t& e, uid_t& s) override {
    r = ruid, e = euid, s = suid;
    return 0;
  }
  int GetResGid(gid_t& r, gid_t& e, gid_t& s) override {
    r = rgid, e = egid, s = sgid;
    return 0;
  }
  int SetResUid(uid_t r, uid_t e, uid_t s) override {
    calls.push_back("setresuid " + Ids(r, e, s));
    if (failSetResUid) return Refuse(failSetResUid);
    // Without CAP_SETUID each new ID must be one the process already has.
    const auto allowed = [&](uid_t v) { return v == kSame || euid == 0 || v == ruid || v == euid || v == suid; };
    if (!allowed(r) || !allowed(e) || !allowed(s)) return Refuse(EPERM);
    const bool hadRoot = ruid == 0 || euid == 0 || suid == 0;
    if (r != kSame) ruid = r;
    if (e != kSame) euid = e;
    if (s != kSame) suid = s;
    // Leaving root altogether empties the capability sets.
    if (hadRoot && ruid != 0 && euid != 0 && suid != 0) caps = false;
    return 0;
  }
  int SetResGid(gid_t r, gid_t e, gid_t s) override {
    calls.push_back("setresgid " + Ids(r, e, s));
    const auto allowed = [&](gid_t v) { return v == kSame || caps || v == rgid || v == egid || v == sgid; };
    if (!allowed(r) || !allowed(e) || !allowed(s)) return Refuse(EPERM);
    if (r != kSame) rgid = r;
    if (e != kSame) egid = e;
    if (s != kSame) sgid = s;
    return 0;
  }
  int HasPermittedCapabilities() override { return caps ? 1 : 0; }
  int ClearCapabilities() override {
    calls.push_back("capset none");
    caps = false;
    return 0;
  }

  int Ioperm(unsigned long from, unsigned long count, int turnOn) override {
    calls.push_back("ioperm " + std::to_string(from) + " " + std::to_string(count) + " " + std::to_string(turnOn));
    if (turnOn && !privileged()) return Refuse(EPERM);
    return 0;
  }
  std::uint8_t Inb(std::uint16_t) override { return 0; }
  void Outb(std::uint8_t, std::uint16_t) override {}
  bool Privileged() override { return euid == 0 || caps; }
  std::string Lockdown() override { return "none"; }

 private:
  static std::string Ids(unsigned r, unsigned e, unsigned s) {
    const auto one = [](unsigned v) { return v == static_cast<unsigned>(-1) ? std::string("-") : std::to_string(v); };
    return one(r) + " " + one(e) + " " + one(s);
  }
  static int Refuse(int err) {
    errno = err;
    return -1;
  }
};

// The drop, as it must go: the group first, then the user, then the
// capabilities; then the check that root cannot come back.
const std::vector<std::string> kDrop = {
    "setresgid 1000 1000 1000", "setresuid 1000 1000 1000", "capset none", "setresuid - 0 -", "setresgid - 0 -",
};

TEST(Privilege, WithoutRaisedPrivilegeNothingIsCalled) {
  FakeKernel k;
  auto p = Privilege::AtStart({"--port=direct"}, k);
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_FALSE(p->raised());
  EXPECT_TRUE(p->Drop().ok());
  EXPECT_TRUE(k.calls.empty());
}

TEST(Privilege, SetUidRootGivesItUpAtOnceUnlessDirectIoIsAskedFor) {
  struct Case {
    std::vector<std::string> args;
    bool kept;
  } cases[] = {
      {{}, false},
      {{"/P84", "BLINK.HEX"}, false},
      {{"--port=ppdev"}, false},
      {{"--port=direct", "--port=ppdev"}, false},
      {{"--port=direct", "--simulate"}, false},
      {{"--simulate=part=16C74", "--port=DIRECT"}, false},
      {{"--port=directly"}, false},
      {{"--port=direct"}, true},
      {{"--port=direct:378"}, true},
      {{"--port=ppdev", "--port=Direct", "/P84"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    FakeKernel k;
    k.SetUidRoot();
    auto p = Privilege::AtStart(c.args, k);
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p->raised(), c.kept);
    if (c.kept) {
      EXPECT_TRUE(k.calls.empty());
      EXPECT_EQ(k.euid, 0u);
      ASSERT_TRUE(p->Drop().ok());
    }
    EXPECT_EQ(k.calls, kDrop);
    EXPECT_EQ(k.ruid, kUser);
    EXPECT_EQ(k.euid, kUser);
    EXPECT_EQ(k.suid, kUser) << "a saved root ID would let it come back";
    EXPECT_EQ(k.egid, kUserGroup);
    EXPECT_FALSE(k.privileged());
    EXPECT_FALSE(p->raised());
  }
}

TEST(Privilege, SetGidAndFileCapabilitiesCountAsRaisedToo) {
  FakeKernel setGid;
  setGid.egid = setGid.sgid = kLpGroup;
  auto p = Privilege::AtStart({}, setGid);
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(setGid.egid, kUserGroup);
  EXPECT_EQ(setGid.sgid, kUserGroup);

  FakeKernel rawio;  // cap_sys_rawio on the file, no set-ID bit
  rawio.caps = true;
  auto q = Privilege::AtStart({"--port=direct"}, rawio);
  ASSERT_TRUE(q.ok()) << q.error();
  EXPECT_TRUE(q->raised());
  ASSERT_TRUE(q->Drop().ok());
  EXPECT_FALSE(rawio.caps);
}

TEST(Privilege, APrivilegeThatCannotBeGivenUpStopsTheProgram) {
  FakeKernel k;
  k.SetUidRoot();
  k.failSetResUid = EAGAIN;
  auto p = Privilege::AtStart({}, k);
  ASSERT_FALSE(p.ok());
  EXPECT_NE(p.error().find("cannot give up the privilege"), std::string::npos) << p.error();
  EXPECT_NE(p.error().find("setresuid"), std::string::npos) << p.error();
  EXPECT_NE(p.error().find("will not run"), std::string::npos) << p.error();
}

// With --port=direct the ports of the table are granted while the privilege
// lasts, then it is given up before anything else happens; the granted
// ports then open, close and open again without it.
TEST(Privilege, DirectIoGrantsTheTablesPortsThenGivesThePrivilegeUp) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vornix-core-privilege";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "proc/sys/dev/parport/parport0");
  std::filesystem::create_directories(root / "proc/sys/dev/parport/parport2");
  std::ofstream(root / "proc/sys/dev/parport/parport0/base-addr") << "888\t1912\n";
  std::ofstream(root / "proc/sys/dev/parport/parport2/base-addr") << "956\n";

  FakeKernel k;
  k.SetUidRoot();
  const std::vector<std::string> args = {"--port=direct"};
  auto p = Privilege::AtStart(args, k);
  ASSERT_TRUE(p.ok()) << p.error();
  auto source = PortSource::Build(ParseProgramOptions(args).value(), root, *p, k);
  ASSERT_TRUE(source.ok()) << source.error();
  // Without the BIOS table, 0x3BC is LPT1 and 0x378 LPT2, as the BIOS numbers them.
  std::vector<std::string> expected = {"ioperm 956 3 1", "ioperm 888 3 1"};
  expected.insert(expected.end(), kDrop.begin(), kDrop.end());
  EXPECT_EQ(k.calls, expected);
  EXPECT_FALSE(k.privileged());

  k.calls.clear();
  for (int round = 0; round < 2; ++round) {
    std::string whyNot;
    auto port = (*source)->opener().Open(2, 888, &whyNot);
    ASSERT_NE(port, nullptr) << whyNot;
    port.reset();
  }
  EXPECT_TRUE(k.calls.empty()) << "a granted port needs no ioperm of its own";
  std::string whyNot;
  EXPECT_EQ((*source)->opener().Open(2, 0x278, &whyNot), nullptr) << "a port outside the grant";
  EXPECT_NE(whyNot.find("needs root"), std::string::npos) << whyNot;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vornix
