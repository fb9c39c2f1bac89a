/*
 * Compares the process's effective and saved IDs and its capabilities with the real user's, and
 * gives up whatever exceeds them. AtStart records the real IDs that Drop later sets, and calls
 * Drop itself unless the arguments ask for direct I/O. In that case the caller receives a raised
 * Privilege and has to call Drop once the ports are open.
 */
#include "core/direct_io_privilege.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "ports/port_factory.h"

namespace vornix {
namespace {

// To setresuid and setresgid, -1 means "leave this ID as it is".
constexpr uid_t kUnchangedUid = static_cast<uid_t>(-1);
constexpr gid_t kUnchangedGid = static_cast<gid_t>(-1);

std::string Failure(const char* what, int err) {
  return fmt::format("cannot give up the privilege it was installed with ({}: {}), so it will not run", what,
                     std::strerror(err));
}

}  // namespace

bool AsksForDirectIo(const std::vector<std::string>& args) {
  bool direct = false;
  for (const std::string& a : args) {
    // Returns at once, so --simulate wins even after --port=direct; among several --port=
    // arguments each overwrites the one before.
    if (a == "--simulate" || a.rfind("--simulate=", 0) == 0) return false;
    if (a.rfind("--port=", 0) == 0) direct = ParsePortBackend(std::string_view(a).substr(7)) == PortBackend::Direct;
  }
  return direct;
}

Result<Privilege, std::string> Privilege::AtStart(const std::vector<std::string>& args, PrivilegeCalls& calls) {
  Privilege p(calls);
  uid_t ruid, euid, suid;
  gid_t rgid, egid, sgid;
  if (calls.GetResUid(ruid, euid, suid) != 0) return Fail(Failure("getresuid", errno));
  if (calls.GetResGid(rgid, egid, sgid) != 0) return Fail(Failure("getresgid", errno));
  p.uid_ = ruid;
  p.gid_ = rgid;
  // Started by user 1000 from a set-user-ID root file, ruid is 1000 and euid 0, so this is true.
  const bool setId = euid != ruid || suid != ruid || egid != rgid || sgid != rgid;
  int caps = 0;
  // Real root holds capabilities in its own right, so they are not queried and caps stays 0.
  if (ruid != 0 && (caps = calls.HasPermittedCapabilities()) < 0) return Fail(Failure("capget", errno));
  p.raised_ = setId || caps > 0;
  if (p.raised_ && !AsksForDirectIo(args)) {
    if (auto dropped = p.Drop(); !dropped) return Fail(dropped.error());
  }
  return p;
}

Result<void, std::string> Privilege::Drop() {
  if (!raised_) return Ok();
  PrivilegeCalls& c = *calls_;
  // The group first: once the user ID is the person's, the group could no
  // longer be changed.
  if (c.SetResGid(gid_, gid_, gid_) != 0) return Fail(Failure("setresgid", errno));
  if (c.SetResUid(uid_, uid_, uid_) != 0) return Fail(Failure("setresuid", errno));
  if (uid_ != 0 && c.ClearCapabilities() != 0) return Fail(Failure("capset", errno));

  // The IDs are read back rather than trusting the return codes. The calls succeeded, so errno
  // says nothing about a mismatch and EPERM is reported instead.
  uid_t r, e, s;
  gid_t rg, eg, sg;
  if (c.GetResUid(r, e, s) != 0) return Fail(Failure("getresuid", errno));
  if (c.GetResGid(rg, eg, sg) != 0) return Fail(Failure("getresgid", errno));
  if (r != uid_ || e != uid_ || s != uid_) return Fail(Failure("setresuid", EPERM));
  if (rg != gid_ || eg != gid_ || sg != gid_) return Fail(Failure("setresgid", EPERM));
  // And it cannot come back.
  if (uid_ != 0) {
    // Here success is the failure: an effective ID of 0 that can be regained means the privilege
    // was not given up.
    if (c.SetResUid(kUnchangedUid, 0, kUnchangedUid) == 0) return Fail(Failure("setresuid", EPERM));
    if (gid_ != 0 && c.SetResGid(kUnchangedGid, 0, kUnchangedGid) == 0) return Fail(Failure("setresgid", EPERM));
    const int caps = c.HasPermittedCapabilities();
    if (caps != 0) return Fail(Failure("capset", caps < 0 ? errno : EPERM));
  }
  // Cleared only after every check, so a Drop that failed still shows as raised.
  raised_ = false;
  return Ok();
}

}  // namespace vornix
