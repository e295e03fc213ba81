#pragma once
// A last-write time as the file system keeps it.

#include <cstdint>

namespace shotdater {

// A last-write time as the file system keeps it: UTC, with the fraction of its second.
struct FileInstant {
  std::int64_t seconds = 0;       // since 1970-01-01 00:00:00 UTC
  std::uint32_t nanoseconds = 0;  // 0 to 999,999,999 (in steps of 100 on Windows)
  friend bool operator==(const FileInstant&, const FileInstant&) = default;
};

}  // namespace shotdater
