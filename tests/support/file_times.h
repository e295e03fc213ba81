#pragma once
// Last-write times of test files in UTC seconds, independent of the code under test.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace shotdater::test {

inline std::int64_t MtimeUtc(const std::string& path) {
  const auto sys = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(U8Path(path)));
  return std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
}

inline void SetMtimeUtc(const std::string& path, std::int64_t seconds) {
  const std::chrono::sys_seconds sys{std::chrono::seconds{seconds}};
  std::filesystem::last_write_time(U8Path(path), std::chrono::file_clock::from_sys(sys));
}

// UTC seconds of a local date-time under the current TZ, with the offset in force then.
inline std::int64_t LocalToUtc(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// UTC seconds of a UTC date-time (days from civil, proleptic Gregorian).
inline std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace shotdater::test
