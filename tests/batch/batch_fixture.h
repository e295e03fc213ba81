#pragma once
// The batch over a recording host and a temporary folder of photos, for the batch's suites.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/format.h"
#include "batch/batch.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater::test {

inline constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC
inline constexpr const char* kArrow = "2020/01/02 3:04:06 -> 2008/10/30 17:03:40";

class BatchFixture : public ::testing::Test {
 protected:
  explicit BatchFixture(unsigned jobs) : batch_(host_, jobs) {}

  void SetUp() override {
    SetFormatSettings(TFormatSettings{});
    host_.options[Option::kBackup] = false;
  }

  // Writes a photo with the old time and returns its path.
  std::string Photo(const std::string& relative, const Bytes& bytes = MakeJpeg()) {
    const std::string path = folder_.Write(relative, bytes);
    SetMtimeUtc(path, kOldUtc);
    return path;
  }
  // A folder's path as the walk writes it: platform delimiters, one at the end.
  std::string Dir(const std::string& relative) const {
    return test::U8String(test::U8Path(folder_ / relative).make_preferred()) +
           std::string(1, test::U8Path("/").make_preferred().string()[0]);
  }

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
  RecordingHost host_;
  Batch batch_;
};

}  // namespace shotdater::test
