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

// A folder of photos on the test's disk, dropped as a batch chooses by default or as told; on a
// machine without a free core, so that workers come only from the photos' data.
class InFlightOnALocalDisk : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }

  void MakePhotos(int count) {
    for (int i = 0; i < count; ++i) {
      paths_.push_back(folder_.Write("IMG_" + std::to_string(1000 + i) + ".JPG", test::MakeJpeg()));
    }
  }

  // Drops the folder with the photos at their old time; every one gets its shot time.
  struct Dropped {
    std::vector<std::string> log;
    int threads = 0;
  };
  Dropped Drop(unsigned jobs) {
    test::RecordingHost host;
    host.options[Option::kBackup] = false;
    test::ScopedFaults seen({});
    Batch batch(host, jobs);
    batch.WMDropFiles({folder_.Path()});
    for (const std::string& path : paths_) {
      EXPECT_EQ(test::MtimeUtc(path), test::UtcSeconds(2008, 10, 30, 8, 3, 40)) << path;
    }
    return {host.log, seen.Calls(FaultPoint::kThreadStart)};
  }

  void ResetTimes() {
    for (const std::string& path : paths_) test::SetMtimeUtc(path, kOldUtc);
  }

  const test::ScopedTimeZone tz_{"Asia/Tokyo"};
  test::TempFolder folder_;
  std::vector<std::string> paths_;
  const test::ScopedOneCore oneCore_;
};

// Even without a free core: the photos wait for the device, not for a core.
TEST_F(InFlightOnALocalDisk, PhotosFromTheDeviceGoInFlightWithTheLogOfOneAtATime) {
  MakePhotos(40);
  auto run = [&](unsigned jobs, Dropped& dropped) {
    ResetTimes();
    bool evicted = true;
    for (const std::string& path : paths_) evicted = test::Evicted(path) && evicted;
    dropped = Drop(jobs);
    return evicted;
  };
  Dropped oneAtATime;
  Dropped byDefault;
  if (!run(1, oneAtATime) || !run(kDefaultJobs, byDefault)) {
    GTEST_SKIP() << "the file system keeps the photos in memory";
  }
  EXPECT_EQ(oneAtATime.threads, 0);
  EXPECT_GT(byDefault.threads, 1);
  EXPECT_EQ(byDefault.log, oneAtATime.log);
  EXPECT_EQ(byDefault.log.size(), 1 + 2 * paths_.size());
}

// A folder in memory of which the system let go of one photo stays one photo after the other on
// a machine without a free core; two in a row are a folder to read from the device.
TEST_F(InFlightOnALocalDisk, OnePhotoOutOfMemoryAmongPhotosInMemoryStartsNoWorker) {
  MakePhotos(12);
  struct Case {
    std::vector<std::size_t> evicted;  // of the photos in the folder's order
    bool workers;
  };
  const std::vector<Case> cases{{{}, false}, {{0}, false}, {{5}, false}, {{0, 1}, true}};
  for (const Case& c : cases) {
    ResetTimes();
    for (const std::string& path : paths_) std::ifstream(path, std::ios::binary).get();
    bool evicted = true;
    for (std::size_t index : c.evicted) evicted = test::Evicted(paths_[index]) && evicted;
    if (!evicted) GTEST_SKIP() << "the file system keeps the photos in memory";
    EXPECT_EQ(Drop(kDefaultJobs).threads > 0, c.workers) << c.evicted.size();
  }
}

}  // namespace
}  // namespace shotdater
