/*
 * Holds one process-wide hook in an atomic pointer.
 */
#include "base/faults.h"

#include <atomic>

namespace shotdater {

namespace {

std::atomic<FaultHook> hook{nullptr};

}  // namespace

FaultHook SetFaultHook(FaultHook next) {
  return hook.exchange(next);
}

Fault InjectedFault(FaultPoint point, std::string_view what) {
  // Loaded once, so the pointer tested is the pointer called even if the hook changes.
  const FaultHook current = hook.load(std::memory_order_relaxed);
  return current == nullptr ? Fault::kNone : current(point, what);
}

}  // namespace shotdater
