// Calling an event's handler.
#pragma once

#include <utility>

namespace vornix::forms {

// Calls a handler (a std::function event member) when it is set, through a
// copy, so that the handler may replace or clear itself while it runs.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
  if (handler) {
    F copy = handler;
    copy(std::forward<A>(args)...);
  }
}

}  // namespace vornix::forms
