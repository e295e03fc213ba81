#pragma once
// The one rule for a system call that a signal interrupts (EINTR): it is made again, at once.
// A signal that keeps coming (a profiler's timer, a fault injected every time) cannot hold the
// program for ever: after kInterruptedCalls calls the last failure stands, with its error.

#include <cerrno>

#include "platform/system_error.h"

namespace shotdater::posix {

inline constexpr int kInterruptedCalls = 100;

// call() until it gives anything other than a failure with errno EINTR (result.error).
template <typename Call>
auto RetriedResult(Call call) -> decltype(call()) {
  auto result = call();
  for (int made = 1; made < kInterruptedCalls && result.error.Is(EINTR); ++made) result = call();
  return result;
}

// Makes the system call named what once, its errno taken at once when failed(result): what
// failed travels with the result, never in errno for a caller to read.
template <typename Call, typename Failed>
auto Once(const char* what, Call call, Failed failed) -> SystemResult<decltype(call())> {
  errno = 0;
  auto value = call();
  if (!failed(value)) return {value, {}};
  // A call that fails without saying why (readdir at the end) has no error to carry.
  return {value, SystemError{errno, what}};
}

template <typename Call>
auto Once(const char* what, Call call) -> SystemResult<decltype(call())> {
  return Once(what, call, [](const auto& value) { return value < 0; });
}

// The same under the rule above.
template <typename Call, typename Failed>
auto Made(const char* what, Call call, Failed failed) -> SystemResult<decltype(call())> {
  return RetriedResult([&] { return Once(what, call, failed); });
}

// The same for the calls that fail with a negative result (-1).
template <typename Call>
auto Made(const char* what, Call call) -> SystemResult<decltype(call())> {
  return Made(what, call, [](const auto& value) { return value < 0; });
}

// The result alone, for a caller that needs no error: call() until it gives anything other than
// a failure (failed(result)) with errno EINTR; errno stays as the last call left it.
template <typename Call, typename Failed>
auto Retried(Call call, Failed failed) -> decltype(call()) {
  return Made("", call, failed).value;
}

// The same for the calls that fail with a negative result (-1).
template <typename Call>
auto Retried(Call call) -> decltype(call()) {
  return Retried(call, [](const auto& result) { return result < 0; });
}

}  // namespace shotdater::posix
