// Photos in flight: the log keeps the order of one photo at a time whatever order the photos
// finish in, the window is touched only from the batch's thread, one file is never treated twice
// at once, and a stop lets the photos under way finish.

#include "batch/photos_in_flight.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "base/format.h"
#include "base/read_stream.h"
#include "base/stop.h"
#include "batch/batch.h"
#include "exifdate/exifdate.h"
#include "platform/photo_file.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/scoped_one_core.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::MakeJpeg;
using test::MtimeUtc;
using test::SetMtimeUtc;

constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC
constexpr const char* kArrow = "2020/01/02 3:04:06 -> 2008/10/30 17:03:40";
constexpr const char* kAgain = "2008/10/30 17:03:40 -> 2008/10/30 17:03:40";

// A host that notes every call that comes from another thread than the one that made it.
class OneThreadHost : public test::RecordingHost {
 public:
  mutable std::atomic<int> fromOtherThreads{0};
  std::atomic<int> linesWritten{0};

  void AppendLine(LineKind kind, const std::string& line) override {
    Check();
    RecordingHost::AppendLine(kind, line);
    ++linesWritten;
  }
  void Repaint() override {
    Check();
    RecordingHost::Repaint();
  }
  void ProcessMessages() override {
    Check();
    RecordingHost::ProcessMessages();
  }
  bool IsChecked(Option option) const override {
    Check();
    return RecordingHost::IsChecked(option);
  }

 private:
  void Check() const {
    if (std::this_thread::get_id() != owner_) ++fromOtherThreads;
  }
  const std::thread::id owner_ = std::this_thread::get_id();
};

// Waits, without a time limit that a slow machine could meet, until every photo named has its
// new time, or a minute has passed (then the waiting photo fails the test).
bool WaitUntilStamped(const std::vector<std::string>& paths) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  const std::int64_t stamped = test::LocalToUtc(2008, 10, 30, 17, 3, 40);
  for (const std::string& path : paths) {
    while (MtimeUtc(path) != stamped) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// The photos that the held reader waits for, and whether it saw them stamped. The readers are
// plain functions, as the type filter hands them out, so they find their state here.
std::vector<std::string> waitedFor;
std::atomic<bool> othersWereStamped{false};

// Reads only after the photos in waitedFor are stamped, so its photo finishes after them.
ReadResult HeldReader(ReadStream& stream) {
  othersWereStamped = WaitUntilStamped(waitedFor);
  return ReadJpegDate(stream);
}

// Readers begun that wait for a stop.
std::atomic<int> waitingForTheStop{0};

// Waits until a later photo waits for the stop, then asks for one and reads on.
ReadResult StoppingReader(ReadStream& stream) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (waitingForTheStop == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  RequestStop(15);
  return ReadJpegDate(stream);
}

// Reads once a stop has been requested, or a minute has passed.
ReadResult ReaderAfterTheStop(ReadStream& stream) {
  ++waitingForTheStop;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!StopRequested() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ReadJpegDate(stream);
}

// Two treatments of one file that must not overlap: the first holds its file until the second
// has been handed in and a while after, long enough for a worker to begin it; the second notes
// whether it began while the first still held.
std::atomic<int> readersInside{0};
std::atomic<bool> overlapped{false};
std::atomic<bool> secondHandedIn{false};

ReadResult HoldingReader(ReadStream& stream) {
  ++readersInside;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!secondHandedIn && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A free worker takes the second photo at once; a gate that let it through would have it
  // inside well within this.
  const auto hold = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (readersInside == 1 && std::chrono::steady_clock::now() < hold) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ReadResult result = ReadJpegDate(stream);
  --readersInside;
  return result;
}

ReadResult EnteringReader(ReadStream& stream) {
  if (++readersInside > 1) overlapped = true;
  ReadResult result = ReadJpegDate(stream);
  --readersInside;
  return result;
}

class PhotosInFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormatSettings(TFormatSettings{});
    othersWereStamped = false;
    waitingForTheStop = 0;
    readersInside = 0;
    overlapped = false;
    secondHandedIn = false;
  }
  void TearDown() override { ClearStopRequest(); }

  std::vector<std::string> Photos(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(folder_.Write("p" + std::to_string(i) + ".jpg", MakeJpeg()));
      SetMtimeUtc(paths.back(), kOldUtc);
    }
    return paths;
  }
  static PhotoJob Job(const std::string& path, PhotoReader reader = &ReadJpegDate) {
    return PhotoJob(path, test::U8String(test::U8Path(path).filename()), reader);
  }

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
  OneThreadHost host_;
};

TEST_F(PhotosInFlightTest, PhotosThatFinishOutOfOrderAreLoggedInOrder) {
  const std::vector<std::string> paths = Photos(6);
  waitedFor.assign(paths.begin() + 1, paths.end());
  {
    PhotosInFlight photos(host_, 6);
    photos.AppendLine(LineKind::kPlain, "before");
    photos.Treat(Job(paths[0], &HeldReader));
    for (std::size_t i = 1; i < paths.size(); ++i) photos.Treat(Job(paths[i]));
    photos.AppendLine(LineKind::kPlain, "after");
    photos.WriteAll();
  }
  EXPECT_TRUE(othersWereStamped) << "the first photo did not wait for the others";
  EXPECT_EQ(host_.log, (std::vector<std::string>{"before", "p0.jpg", kArrow, "p1.jpg", kArrow,
                                                 "p2.jpg", kArrow, "p3.jpg", kArrow, "p4.jpg",
                                                 kArrow, "p5.jpg", kArrow, "after"}));
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "repaint"), 6);
  EXPECT_EQ(host_.fromOtherThreads, 0);
}

// Photos that no worker has begun when a stop comes are not begun; those under way finish and
// their lines are written.
TEST_F(PhotosInFlightTest, AStopLetsThePhotosUnderWayFinish) {
  const std::vector<std::string> paths = Photos(8);
  {
    // Two in flight: p1 asks for the stop once a later photo waits for it, so both workers are
    // busy until the stop. A worker takes a run of the waiting photos (a share of them each), so
    // which of p2 and later are under way then depends on the workers' pace; every one of those
    // finishes, and none handed out after the stop is begun: p7 at least.
    PhotosInFlight photos(host_, 2);
    photos.Treat(Job(paths[0]));
    photos.Treat(Job(paths[1], &StoppingReader));
    for (std::size_t i = 2; i < paths.size(); ++i) photos.Treat(Job(paths[i], &ReaderAfterTheStop));
    photos.WriteAll();
  }
  EXPECT_TRUE(StopRequested());
  // The photos treated are the first ones of the log, in its order.
  std::vector<std::string> expected;
  for (int i = 0; i < 2 + waitingForTheStop; ++i) {
    expected.insert(expected.end(), {"p" + std::to_string(i) + ".jpg", kArrow});
  }
  EXPECT_EQ(host_.log, expected);
  EXPECT_GE(waitingForTheStop, 1);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const bool treated = i < 2 + static_cast<std::size_t>(waitingForTheStop);
    EXPECT_EQ(MtimeUtc(paths[i]) != kOldUtc, treated) << i;
  }
  EXPECT_NE(MtimeUtc(paths.back()), MtimeUtc(paths[0])) << "the last photo was begun";
  EXPECT_EQ(host_.fromOtherThreads, 0);
}

// Workers take runs of the waiting photos: a file reached again within one worker's run or in
// another's still waits for the one before it, in the log's order.
TEST_F(PhotosInFlightTest, TwoFilesReachedInTurnManyTimesAreEachTreatedOnceAfterTheOther) {
  const std::string a = folder_.Write("a.jpg", MakeJpeg());
  const std::string b = folder_.Write("b.jpg", MakeJpeg());
  SetMtimeUtc(a, kOldUtc);
  SetMtimeUtc(b, kOldUtc);
  std::vector<std::string> drop;
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    drop.push_back(i % 2 == 0 ? a : b);
    expected.insert(expected.end(), {i % 2 == 0 ? "a.jpg" : "b.jpg", i < 2 ? kArrow : kAgain});
  }
  host_.options[Option::kBackup] = false;
  Batch batch(host_, 4);
  batch.WMDropFiles(drop);
  EXPECT_EQ(host_.log, expected);
  EXPECT_EQ(host_.fromOtherThreads, 0);
}

// The same file reached again, by the same path, through its folder or by another name, waits
// for the one before it: each later line shows the time the first one set.
TEST_F(PhotosInFlightTest, OneFileReachedSeveralTimesIsTreatedOnceAfterTheOther) {
  const std::string photo = folder_.Write("in/a.jpg", MakeJpeg());
  SetMtimeUtc(photo, kOldUtc);
  std::vector<std::string> drop(6, photo);
  drop.push_back(folder_ / "in");
  std::vector<std::string> expected{"a.jpg", kArrow};
  for (int i = 1; i < 6; ++i) expected.insert(expected.end(), {"a.jpg", kAgain});
  // The folder also holds another name of it; a link in a folder is not followed.
  std::filesystem::create_hard_link(test::U8Path(photo), test::U8Path(folder_ / "in/b.jpg"));
#ifndef _WIN32
  std::filesystem::create_symlink("a.jpg", test::U8Path(folder_ / "in/c.jpg"));
#endif
  host_.options[Option::kBackup] = false;
  Batch batch(host_, 8);
  batch.WMDropFiles(drop);

  ASSERT_GE(host_.log.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(host_.log.begin(), host_.log.begin() + expected.size()),
            expected);
  EXPECT_TRUE(host_.log[expected.size()].ends_with("を検索"));
  const std::vector<std::string> inFolder(host_.log.begin() + expected.size() + 1, host_.log.end());
  ASSERT_EQ(inFolder.size(), 4u);
  for (std::size_t i = 0; i < inFolder.size(); i += 2) EXPECT_EQ(inFolder[i + 1], kAgain);
  EXPECT_EQ(host_.fromOtherThreads, 0);
}

// The gate itself: the second treatment of a file is handed in while the first is under way and
// workers are free, and still waits for it.
TEST_F(PhotosInFlightTest, TheSecondTreatmentOfAFileWaitsForTheFirst) {
  const std::string photo = Photos(1)[0];
  {
    PhotosInFlight photos(host_, 4);
    photos.Treat(Job(photo, &HoldingReader));
    photos.Treat(Job(photo, &EnteringReader));
    secondHandedIn = true;
    photos.WriteAll();
  }
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"p0.jpg", kArrow, "p0.jpg", kAgain}));
}

// A photo opened while an earlier treatment of its file is under way, which is done and written
// out before the later one reaches the gate, still sees the time the first one set.
TEST_F(PhotosInFlightTest, ASecondTreatmentOpenedBeforeTheFirstEndsSeesItsTime) {
  if (!PhotoFile::OpenedBeforeTheirTurn()) {
    GTEST_SKIP() << "photos are opened at their turn here, after the gate";
  }
  host_.options[Option::kBackup] = false;
  const std::string photo = Photos(1)[0];
  const std::string otherName = folder_ / "q0.jpg";
  std::filesystem::create_hard_link(test::U8Path(photo), test::U8Path(otherName));
  std::atomic<bool> secondOpened{false};
  const auto waitFor = [](const std::function<bool()>& ready) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ready() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  // The first sets its time only once the second has read the file's status; the second goes
  // on to the gate only once the first's lines are written.
  test::ScopedFaults faults({
      {FaultPoint::kSetTimes,
       Fault::kNone,
       {},
       0,
       1,
       [&] { waitFor([&] { return secondOpened.load(); }); }},
      {FaultPoint::kOpen, Fault::kNone, "q0.jpg", 0, 1,
       [&] {
         secondOpened = true;
         waitFor([&] { return host_.linesWritten >= 2; });
       }},
  });
  {
    PhotosInFlight photos(host_, 4);
    photos.Treat(Job(photo));
    photos.Treat(Job(otherName));
    photos.WriteAll();
  }
  EXPECT_EQ(host_.log, (std::vector<std::string>{"p0.jpg", kArrow, "q0.jpg", kAgain}));
}

// When the system refuses threads (a process limit), the batch goes on: with the workers it
// has, or with none, on its own thread, and the log is the same as one photo at a time gives.
TEST_F(PhotosInFlightTest, ABatchGoesOnWhenNoThreadCanBeStarted) {
  host_.options[Option::kBackup] = false;
  const std::vector<std::string> paths = Photos(12);
  const auto drop = [&](unsigned jobs) {
    for (const std::string& path : paths) SetMtimeUtc(path, kOldUtc);
    host_.log.clear();
    Batch batch(host_, jobs);
    batch.WMDropFiles({folder_.Path()});
    for (const std::string& path : paths) EXPECT_NE(MtimeUtc(path), kOldUtc) << path;
    return host_.log;
  };
  const std::vector<std::string> oneAtATime = drop(1);
  ASSERT_EQ(oneAtATime.size(), 1 + 2 * paths.size());
  for (const int workersStarted : {0, 1}) {
    SCOPED_TRACE(testing::Message() << workersStarted << " workers started");
    test::ScopedFaults faults(
        {{FaultPoint::kThreadStart, Fault::kIoError, {}, workersStarted, -1, {}}});
    EXPECT_EQ(drop(4), oneAtATime);
    // A refused start is not tried again. Workers start only while photos wait for one, so
    // after a first worker a second start is asked only if that worker fell behind.
    if (workersStarted == 0) {
      EXPECT_EQ(faults.Calls(FaultPoint::kThreadStart), 1);
    } else {
      EXPECT_LE(faults.Calls(FaultPoint::kThreadStart), workersStarted + 1);
    }
  }
  EXPECT_EQ(host_.fromOtherThreads, 0);
}

// On a local disk, photos in memory on a machine without a free core are treated one photo
// after the other unless told otherwise: no worker is started.
TEST_F(PhotosInFlightTest, ALocalDiskWithoutFreeCoresIsTreatedOnePhotoAfterTheOther) {
  host_.options[Option::kBackup] = false;
  const std::vector<std::string> paths = Photos(6);
  const test::ScopedOneCore oneCore;
  test::ScopedFaults seen({});
  Batch batch(host_);
  batch.WMDropFiles({folder_.Path()});
  EXPECT_EQ(seen.Calls(FaultPoint::kThreadStart), 0);
  for (const std::string& path : paths) EXPECT_NE(MtimeUtc(path), kOldUtc) << path;
}

// The choice on a local disk: data from the device keeps it busy, photos in memory get a few
// workers only with cores to spare.
TEST(JobsOnLocalDisk, FromWhereTheDataIsAndTheFreeCores) {
  struct Case {
    FileData data;
    unsigned freeCores;
    unsigned jobs;
  };
  constexpr std::array<Case, 11> kCases{{
      {FileData::kFromDevice, 1, kJobsFromDevice},
      {FileData::kFromDevice, 2, kJobsFromDevice},
      {FileData::kFromDevice, 15, kJobsFromDevice},
      {FileData::kInMemory, 1, 1},
      {FileData::kInMemory, 2, 2},
      {FileData::kInMemory, 3, 3},
      {FileData::kInMemory, 4, kJobsWithFreeCores},
      {FileData::kInMemory, 5, kJobsWithFreeCores},
      {FileData::kInMemory, 15, kJobsWithFreeCores},
      {FileData::kUnknown, 1, 1},
      {FileData::kUnknown, 2, 2},
  }};
  for (const Case& c : kCases) {
    EXPECT_EQ(JobsOnLocalDisk(c.data, c.freeCores), c.jobs)
        << static_cast<int>(c.data) << " with " << c.freeCores << " free cores";
  }
}

// Workers write dates while the window's messages run: a change of the regional settings
// among them waits for the end of the batch, so that no worker reads settings being replaced.
TEST_F(PhotosInFlightTest, RegionalSettingsChangedDuringABatchApplyAfterIt) {
  const std::vector<std::string> paths = Photos(3);
  TFormatSettings dashes;
  dashes.dateSeparator = "-";
  host_.options[Option::kBackup] = false;
  host_.onProcessMessages = [&] { SetFormatSettings(dashes); };
  Batch batch(host_, 4);
  batch.WMDropFiles(paths);
  EXPECT_EQ(host_.log,
            (std::vector<std::string>{"p0.jpg", kArrow, "p1.jpg", kArrow, "p2.jpg", kArrow}));
  EXPECT_EQ(FormatSettings().dateSeparator, "-");
}

}  // namespace
}  // namespace shotdater
