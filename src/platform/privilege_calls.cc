#include "platform/privilege_calls.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vornix {
namespace {

class RealCalls final : public PrivilegeCalls {
 public:
  int GetResUid(uid_t& r, uid_t& e, uid_t& s) override { return ::getresuid(&r, &e, &s); }
  int GetResGid(gid_t& r, gid_t& e, gid_t& s) override { return ::getresgid(&r, &e, &s); }
  int SetResUid(uid_t r, uid_t e, uid_t s) override { return ::setresuid(r, e, s); }
  int SetResGid(gid_t r, gid_t e, gid_t s) override { return ::setresgid(r, e, s); }

  // The raw system calls: the program needs no more of libcap than this.
  int HasPermittedCapabilities() override {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return -1;
    for (const auto& d : data)
      if (d.permitted != 0) return 1;
    return 0;
  }
  int ClearCapabilities() override {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return static_cast<int>(::syscall(SYS_capset, &header, data));
  }
};

}  // namespace

PrivilegeCalls& RealPrivilegeCalls() {
  static RealCalls calls;
  return calls;
}

}  // namespace vornix
