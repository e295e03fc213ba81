#include "base/stop.h"

#include <atomic>

namespace shotdater {

namespace {

// Lock-free, so that a signal handler may set it. -1 while no stop was requested.
std::atomic<int> stopReason{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<bool> batchStop{false};

}  // namespace

void RequestStop(int reason) noexcept {
  int none = -1;
  stopReason.compare_exchange_strong(none, reason);
}

bool StopRequested() noexcept {
  return stopReason.load() != -1;
}

int StopReason() noexcept {
  const int reason = stopReason.load();
  return reason == -1 ? 0 : reason;
}

void ClearStopRequest() noexcept {
  stopReason.store(-1);
}

void RequestBatchStop() noexcept {
  batchStop.store(true);
}

bool BatchStopRequested() noexcept {
  return batchStop.load() || StopRequested();
}

void ClearBatchStop() noexcept {
  batchStop.store(false);
}

}  // namespace shotdater
