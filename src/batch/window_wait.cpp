/*
 * Keeps one deadline across wake-ups, so that a steady stream of notifications cannot put off the
 * window's messages.
 */
#include "batch/window_wait.h"

namespace shotdater {

namespace {

constexpr std::chrono::milliseconds kMessageInterval{20};

}  // namespace

void WindowWait::Begin() {
  due_ = std::chrono::steady_clock::now() + kMessageInterval;
}

void WindowWait::Sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& woken) {
  if (woken.wait_until(lock, due_) != std::cv_status::timeout) return;
  lock.unlock();
  host_.ProcessMessages();
  // Counted from after the messages ran, however long they took.
  Begin();
  lock.lock();
}

}  // namespace shotdater
