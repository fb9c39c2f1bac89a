// More privilege than the person's own: a program installed set-user-ID root
// (or with the cap_sys_rawio file capability) so that direct port I/O works.
// It keeps that privilege only for what direct I/O needs and only as long as
// it needs it:
//   - at start, before anything else, the arguments are looked at: unless
//     they ask for --port=direct (and not for --simulate), the privilege is
//     given up at once and for good;
//   - with --port=direct, PortSource::Build asks for access to the ports of
//     the port table and then gives the privilege up for good, before the
//     terminal or any file is touched. The access to those ports stays (it
//     could not be had again), and nothing else does.
// Giving up means: every user and group ID (real, effective, saved) becomes
// the real one, the capabilities are emptied, and then it is checked that
// the privilege cannot come back. The supplementary groups are the person's
// own (a set-ID start changes only the effective IDs), so they stay: the lp
// group is what ppdev needs. A failure to give the privilege up ends the
// program.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "platform/privilege_calls.h"

namespace vornix {

class Privilege {
 public:
  // The start: gives the privilege up at once unless `args` ask for direct
  // port I/O. Fails with a sentence when it cannot be given up.
  static Result<Privilege, std::string> AtStart(const std::vector<std::string>& args,
                                                PrivilegeCalls& calls = RealPrivilegeCalls());

  // Whether the process still holds more privilege than the person's own.
  bool raised() const { return raised_; }

  // Gives it up for good; nothing to do when it is not raised.
  Result<void, std::string> Drop();

 private:
  explicit Privilege(PrivilegeCalls& calls) : calls_(&calls) {}
  PrivilegeCalls* calls_;
  bool raised_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// Whether the arguments ask for direct port I/O: the last --port= names
// direct, and there is no --simulate. (Looked at before the options are
// parsed, so that as little as possible runs with the privilege.)
bool AsksForDirectIo(const std::vector<std::string>& args);

}  // namespace vornix
