// The calls that decide what the process may do: its user and group IDs and
// its capabilities. Behind an interface, so that tests can play a set-ID
// start on a fake without an installed set-ID binary.
#pragma once

#include <sys/types.h>

namespace vornix {

class PrivilegeCalls {
 public:
  virtual ~PrivilegeCalls() = default;
  // As getresuid/getresgid/setresuid/setresgid: -1 with errno set on failure.
  virtual int GetResUid(uid_t& real, uid_t& effective, uid_t& saved) = 0;
  virtual int GetResGid(gid_t& real, gid_t& effective, gid_t& saved) = 0;
  virtual int SetResUid(uid_t real, uid_t effective, uid_t saved) = 0;
  virtual int SetResGid(gid_t real, gid_t effective, gid_t saved) = 0;
  // Whether the permitted capability set holds anything (a file capability
  // such as cap_sys_rawio gives one without a set-ID bit): 1 or 0, -1 on failure.
  virtual int HasPermittedCapabilities() = 0;
  // Empties the permitted, effective and inheritable sets.
  virtual int ClearCapabilities() = 0;
};

PrivilegeCalls& RealPrivilegeCalls();

}  // namespace vornix
