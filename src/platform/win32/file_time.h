#pragma once
// FILETIME, the file system's 100-nanosecond steps since 1601 in UTC, and the program's own
// instants. Only the Win32 side of the platform layer sees FILETIME.

#include <windows.h>

#include <cstdint>

#include "platform/file_instant.h"

namespace shotdater::win32 {

// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

inline std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

inline FILETIME FileTimeOfTicks(std::int64_t ticks) {
  const auto bits = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

inline FileInstant InstantOf(const FILETIME& time) {
  const std::int64_t sinceEpoch = TicksOf(time) - kUnixEpochTicks;
  std::int64_t seconds = sinceEpoch / kTicksPerSecond;
  std::int64_t rest = sinceEpoch % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return FileInstant{seconds, static_cast<std::uint32_t>(rest * 100)};
}

// False for an instant that FILETIME cannot hold, and for those that SetFileTime reads as
// orders rather than times (0 keeps the time, all bits set stops its updates).
inline bool FileTimeOf(const FileInstant& instant, FILETIME& time) {
  constexpr std::int64_t kFirst = -kUnixEpochTicks / kTicksPerSecond;
  constexpr std::int64_t kLast = (INT64_MAX - kUnixEpochTicks) / kTicksPerSecond - 1;
  if (instant.seconds < kFirst || instant.seconds > kLast || instant.nanoseconds >= 1'000'000'000) {
    return false;
  }
  const std::int64_t ticks =
      kUnixEpochTicks + instant.seconds * kTicksPerSecond + instant.nanoseconds / 100;
  if (ticks <= 0) return false;
  time = FileTimeOfTicks(ticks);
  return true;
}

}  // namespace shotdater::win32
