#pragma once
// Win32 helpers for the Windows tests, apart from the code under test: file times and
// attributes straight from the system, paths through std::filesystem.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace shotdater::test {

// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

inline std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

inline FILETIME FileTimeOfTicks(std::int64_t ticks) {
  const auto bits = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

inline std::int64_t TicksOfUnixSeconds(std::int64_t seconds) {
  return kUnixEpochTicks + seconds * 10'000'000;
}

// The three times of a file in 100-nanosecond steps since 1601, UTC.
struct FileTimes {
  std::int64_t creation = 0;
  std::int64_t access = 0;
  std::int64_t write = 0;
};

inline FileTimes TimesOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(U8Path(path).c_str(), GetFileExInfoStandard, &data)) return {};
  return {Ticks(data.ftCreationTime), Ticks(data.ftLastAccessTime), Ticks(data.ftLastWriteTime)};
}

inline bool SetTimes(const std::string& path, const FileTimes& times) {
  const HANDLE file =
      CreateFileW(U8Path(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const FILETIME creation = FileTimeOfTicks(times.creation);
  const FILETIME access = FileTimeOfTicks(times.access);
  const FILETIME write = FileTimeOfTicks(times.write);
  const bool ok = SetFileTime(file, &creation, &access, &write) != 0;
  CloseHandle(file);
  return ok;
}

inline DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(U8Path(path).c_str());
}

inline bool AddAttributes(const std::string& path, DWORD attributes) {
  const DWORD old = AttributesOf(path);
  return old != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(U8Path(path).c_str(), old | attributes) != 0;
}

// The names in a folder, sorted, to see that nothing was left behind.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder)))
    names.push_back(U8String(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace shotdater::test
