/*
 * Holds the first reason in one atomic, where 0 means free.
 */
#include "base/end_request.h"

#include <atomic>

namespace vornix {
namespace {

std::atomic<int> g_reason{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RequestEnd(int reason) noexcept {
  int none = 0;
  // Succeeds only while the flag is 0, so of two racing requests one stays.
  g_reason.compare_exchange_strong(none, reason, std::memory_order_relaxed);
}

int EndRequested() noexcept { return g_reason.load(std::memory_order_relaxed); }

void ClearEndRequest() noexcept { g_reason.store(0, std::memory_order_relaxed); }

}  // namespace vornix
