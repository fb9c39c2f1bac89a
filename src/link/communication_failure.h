// How a stalled exchange ends. Every wait of SendWord and ReceiveWord is
// bounded in time (link_clock.h); when one sees no progress for
// kNoProgressTimeout the primitive throws CommunicationFailure. It unwinds the
// whole exchange (command functions never catch it), so the operation in
// progress catches it once, stops without changing the buffer further and
// shows its single "COMMUNICATION FAILURE" message.
//
// A PortIo backend that loses its port in the middle of a run (device gone,
// ioctl failing) may throw it as well, so that the operation ends the same way.
//
// The two count-limited transfers report through state instead, as they always
// have: ProbeProgrammer sets probeFailed, ExitTransfer returns false.
#pragma once

#include <stdexcept>
#include <string>

namespace vornix {

class CommunicationFailure : public std::runtime_error {
 public:
  explicit CommunicationFailure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vornix
