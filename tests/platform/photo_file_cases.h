#pragma once
// What the photo-file tests of both systems share: photo bytes, and times that no step of the
// program would make up by itself.

#include <cstdint>
#include <string>

#include "platform/file_instant.h"
#include "support/file_times.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater::test {

inline Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

inline FileInstant At(int year, int month, int day, int hour, int minute, int second,
                      std::uint32_t nanoseconds = 0) {
  return FileInstant{test::UtcSeconds(year, month, day, hour, minute, second), nanoseconds};
}

// Times that no step of the program would make up by itself; the file system keeps 100 ns.
inline const Times kOldTimes{At(2001, 9, 9, 1, 46, 40, 123'456'700),
                             At(2005, 3, 18, 1, 58, 31, 700)};

inline std::string Show(const FileInstant& time) {
  return std::to_string(time.seconds) + "." + std::to_string(time.nanoseconds);
}

}  // namespace shotdater::test
