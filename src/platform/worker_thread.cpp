/*
 * Starts a std::thread, or throws the same kind of std::system_error as a refused one when a fault
 * is injected.
 */
#include "platform/worker_thread.h"

#include <system_error>

#include "base/faults.h"

namespace shotdater {

std::thread StartThread(std::function<void()> work) {
  if (InjectedFault(FaultPoint::kThreadStart, {}) != Fault::kNone) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "thread");
  }
  return std::thread(std::move(work));
}

}  // namespace shotdater
