// The default on a local disk, on Linux where the cache can be asked: photos whose data must come
// from the device go in flight, and the log is the one of one photo at a time.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "batch/batch.h"
#include "support/evicted_posix.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/scoped_one_core.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC

TEST(InFlightOnALocalDisk, PhotosFromTheDeviceGoInFlightWithTheLogOfOneAtATime) {
  SetFormatSettings(TFormatSettings{});
  const test::ScopedTimeZone tz("Asia/Tokyo");
  test::TempFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(folder.Write("IMG_" + std::to_string(1000 + i) + ".JPG", test::MakeJpeg()));
  }
  // Even without a free core: the photos wait for the device, not for a core.
  const test::ScopedOneCore oneCore;
  auto run = [&](unsigned jobs, int& threads) {
    for (const std::string& path : paths) test::SetMtimeUtc(path, kOldUtc);
    bool evicted = true;
    for (const std::string& path : paths) evicted = test::Evicted(path) && evicted;
    test::RecordingHost host;
    host.options[Option::kBackup] = false;
    test::ScopedFaults seen({});
    Batch batch(host, jobs);
    batch.WMDropFiles({folder.Path()});
    threads = seen.Calls(FaultPoint::kThreadStart);
    for (const std::string& path : paths) {
      EXPECT_EQ(test::MtimeUtc(path), test::UtcSeconds(2008, 10, 30, 8, 3, 40)) << path;
    }
    return evicted ? host.log : std::vector<std::string>{};
  };
  int oneAtATimeThreads = 0;
  const std::vector<std::string> oneAtATime = run(1, oneAtATimeThreads);
  int threads = 0;
  const std::vector<std::string> byDefault = run(kDefaultJobs, threads);
  if (oneAtATime.empty() || byDefault.empty()) {
    GTEST_SKIP() << "the file system keeps the photos in memory";
  }
  EXPECT_EQ(oneAtATimeThreads, 0);
  EXPECT_GT(threads, 1);
  EXPECT_EQ(byDefault, oneAtATime);
  EXPECT_EQ(byDefault.size(), 1 + 2 * paths.size());
}

// A folder in memory of which the system let go of one photo stays one photo after the other on
// a machine without a free core; two in a row are a folder to read from the device.
TEST(InFlightOnALocalDisk, OnePhotoOutOfMemoryAmongPhotosInMemoryStartsNoWorker) {
  SetFormatSettings(TFormatSettings{});
  const test::ScopedTimeZone tz("Asia/Tokyo");
  test::TempFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    paths.push_back(folder.Write("IMG_" + std::to_string(1000 + i) + ".JPG", test::MakeJpeg()));
  }
  const test::ScopedOneCore oneCore;
  struct Case {
    std::vector<std::size_t> evicted;  // of the photos in the folder's order
    bool workers;
  };
  const std::vector<Case> cases{{{}, false}, {{0}, false}, {{5}, false}, {{0, 1}, true}};
  for (const Case& c : cases) {
    bool evicted = true;
    for (const std::string& path : paths) {
      test::SetMtimeUtc(path, kOldUtc);
      std::ifstream(path, std::ios::binary).get();
    }
    for (std::size_t index : c.evicted) evicted = test::Evicted(paths[index]) && evicted;
    if (!evicted) GTEST_SKIP() << "the file system keeps the photos in memory";
    test::RecordingHost host;
    host.options[Option::kBackup] = false;
    test::ScopedFaults seen({});
    Batch batch(host);
    batch.WMDropFiles({folder.Path()});
    EXPECT_EQ(seen.Calls(FaultPoint::kThreadStart) > 0, c.workers) << c.evicted.size();
    for (const std::string& path : paths) {
      EXPECT_EQ(test::MtimeUtc(path), test::UtcSeconds(2008, 10, 30, 8, 3, 40)) << path;
    }
  }
}

}  // namespace
}  // namespace shotdater
