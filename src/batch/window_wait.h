#pragma once
// The batch's thread waiting for photos in flight: it sleeps until a worker wakes it, and runs
// the window's messages at least every 20 ms meanwhile, short enough that a window being moved,
// scrolled or closed does not stall on a slow share.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "batch/host.h"

namespace shotdater {

class WindowWait {
 public:
  explicit WindowWait(Host& host) : host_(host) {}

  // A wait begins: the window's messages are due one interval from now.
  void Begin();
  // Sleeps on woken, with lock held, until it is notified or the window's messages are due;
  // these then run with the lock released, and it is taken again before returning.
  void Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& woken);

 private:
  Host& host_;
  std::chrono::steady_clock::time_point due_;
};

}  // namespace shotdater
