#pragma once
// A Win32 call's result with its last error, taken at the call: what failed travels with the
// result, never in GetLastError() for a caller to read after other calls.

#include <windows.h>

#include "platform/system_error.h"

namespace shotdater::win32 {

// Makes the call named what; failed(result) tells that it failed.
template <typename Call, typename Failed>
auto Made(const char* what, Call call, Failed failed) -> SystemResult<decltype(call())> {
  auto value = call();
  if (!failed(value)) return {value, {}};
  return {value, SystemError{static_cast<int>(GetLastError()), what}};
}

// The error of a call that failed for a reason of the program's own, as the system would say it.
inline SystemError Refused(DWORD code, const char* what) {
  return SystemError{static_cast<int>(code), what};
}

}  // namespace shotdater::win32
