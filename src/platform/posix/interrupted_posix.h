#pragma once
// The one rule for a system call that a signal interrupts (EINTR): it is made again, at once.
// A signal that keeps coming (a profiler's timer, a fault injected every time) cannot hold the
// program for ever: after kInterruptedCalls calls the last failure stands, with its errno.

#include <cerrno>

namespace shotdater::posix {

inline constexpr int kInterruptedCalls = 100;

// call() until it gives anything other than a failure (failed(result)) with errno EINTR.
template <typename Call, typename Failed>
auto Retried(Call call, Failed failed) -> decltype(call()) {
  auto result = call();
  for (int made = 1; made < kInterruptedCalls && failed(result) && errno == EINTR; ++made) {
    result = call();
  }
  return result;
}

// The same for the calls that fail with a negative result (-1).
template <typename Call>
auto Retried(Call call) -> decltype(call()) {
  return Retried(call, [](const auto& result) { return result < 0; });
}

}  // namespace shotdater::posix
