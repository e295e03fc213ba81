#pragma once
// What a system call that failed said, taken with its result at the call: errno on Linux,
// GetLastError() on Windows. Read later, either would be whatever a call made meanwhile left.

namespace shotdater {

struct SystemError {
  int code = 0;           // the system's code; 0: the call did not fail
  const char* what = "";  // the call that failed
  explicit operator bool() const { return code != 0; }
  bool Is(int other) const { return code == other; }
};

// A system call's result with the error that came with it.
template <typename T>
struct SystemResult {
  T value;
  SystemError error;
  bool Failed() const { return static_cast<bool>(error); }
};

}  // namespace shotdater
