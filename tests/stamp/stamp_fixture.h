#pragma once
// What the stamping tests share: a photo with an old time in a temporary folder, stamped as the
// batch stamps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "platform/photo_file.h"
#include "stamp/stamp.h"
#include "support/file_times.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater::test {

// Stamps the file as the batch does: one open of the photo, then the stamping through it, with
// the shot time a reader gives for the text. False when the photo ended with its failure line.
inline bool Stamp(const std::string& path, const std::string& text, bool backup, LineSink& log) {
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
  EXPECT_NE(photo, nullptr) << path;
  if (photo == nullptr) return false;
  return StampFileDate(*photo, ShotTimeOfText(text), backup ? BackupName(path) : std::string(),
                       log) != Stamped::kEnded;
}

class StampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormatSettings(TFormatSettings{});  // 2008/10/30 17:03:40
    photo_ = folder_.Write("IMG_0001.JPG", original_);
    SetMtimeUtc(photo_, kOldUtc);
  }

  Bytes Contents() const { return ReadAll(photo_); }

  // 2020-01-02 03:04:06 in Berlin (winter, UTC+1).
  static constexpr std::int64_t kOldUtc = 1577930646;
  static constexpr const char* kOldText = "2020/01/02 3:04:06";

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
  const Bytes original_{0xFF, 0xD8, 0xFF, 0xE1, 1, 2, 3, 4, 5};
  std::string photo_;
  RecordingLog log_;
};

// The names in a folder, sorted: to see that nothing was left beside the photo.
inline std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder))) {
    names.push_back(U8String(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace shotdater::test
