#include "batch/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "base/stop.h"
#include "base/texts.h"
#include "batch_fixture.h"
#include "platform/paths.h"
#include "support/cr3_fixtures.h"
#include "support/file_times.h"
#include "support/heif_fixtures.h"
#include "support/movie_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/still_fixtures.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::BatchFixture;
using test::Bytes;
using test::kArrow;
using test::kOldUtc;
using test::LocalToUtc;
using test::MakeCr2;
using test::MakeCr3;
using test::MakeHeif;
using test::MakeJpeg;
using test::MtimeUtc;
using test::ReadAll;
using test::RecordingHost;
using test::SetMtimeUtc;

// What holds however many photos are in flight: the log, the files, the busy state.
class BatchTest : public BatchFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  BatchTest() : BatchFixture(GetParam()) {}
  // The host's events without the runs of the window's messages, which a batch with photos in
  // flight also makes while it waits for one.
  std::vector<std::string> EventsButMessages() const {
    std::vector<std::string> events;
    std::copy_if(host_.events.begin(), host_.events.end(), std::back_inserter(events),
                 [](const std::string& event) { return event != "process"; });
    return events;
  }
};

INSTANTIATE_TEST_SUITE_P(Jobs, BatchTest, ::testing::Values(1u, 4u),
                         ::testing::PrintToStringParamName());

// What one photo at a time does between two photos: the window's messages run after each
// stamped photo, and whatever they do (a drop, a changed option, a stop) is seen by the next.
class OneAtATimeTest : public BatchFixture {
 protected:
  OneAtATimeTest() : BatchFixture(1) {}
};

// A photo of each kind's own structure, with the shot time of MakeJpeg.
Bytes StillOfKind(const std::string& extension, bool heif) {
  using namespace test;
  const Bytes tiff = ExifTiff();
  const Bytes tiffFile = Join({tiff, ImageData()});
  if (extension == ".CR2") return MakeCr2();
  if (extension == ".CR3") return MakeCr3();
  if (heif) return MakeHeif();
  if (extension == ".AVIF") return MakeHeif({.majorBrand = "avif", .compatible = {"mif1", "avif"}});
  if (extension == ".TIF" || extension == ".TIFF" || extension == ".NEF" || extension == ".ARW" ||
      extension == ".DNG" || extension == ".PEF")
    return tiffFile;
  if (extension == ".ORF") return Join({WithMagic(tiff, 0x4F52), ImageData()});
  if (extension == ".RW2") return Join({WithMagic(tiff, 0x55), ImageData()});
  if (extension == ".PNG") return PngOf({PngChunk("eXIf", tiff)});
  if (extension == ".WEBP") return WebpOf({WebpChunk("EXIF", tiff)});
  if (extension == ".JXL") return JxlOf({JxlExifBox(tiff)});
  if (extension == ".RAF") return MakeRaf(MakeJpeg());
  if (extension == ".CRW") return MakeCrw();
  if (extension == ".MRW") return MakeMrw(tiff);
  return MakeJpeg();
}

TEST_P(BatchTest, TheTypeFilterTakesOnlyEnabledKindsByExtension) {
  struct Case {
    const char* name;
    bool jpg;
    bool cr2;
    bool treated;
  };
  const std::array<Case, 40> cases{{
      {"a.jpg", true, false, true},
      {"b.Jpeg", true, false, true},
      {"c.JPG", true, true, true},
      {"d.cr2", false, true, true},
      {"e.CR2", true, false, false},
      {"i.CR3", false, true, true},
      {"j.cr3", true, true, true},
      {"k.Cr3", true, false, false},
      {"l.CR4", true, true, false},
      {"f.JPG", false, true, false},
      {"g.JPE", true, true, false},
      {"h.TIF", true, true, true},
      {"noext", true, true, false},
      {"photo.jpg.bak", true, true, false},
      {".jpg", true, true, true},
      // HEIF under the JPEG box: a phone's or a camera's processed image.
      {"m.HEIC", true, false, true},
      {"n.heif", true, true, true},
      {"o.Hif", true, false, true},
      {"p.HIF", false, true, false},
      {"q.HEICS", true, true, false},
      // Every other processed still under the JPEG box, every maker's raw under the RAW box.
      {"r.AVIF", true, true, true},
      {"s.tiff", true, false, true},
      {"t.tif", false, true, false},
      {"u.png", true, false, true},
      {"v.PNG", false, true, false},
      {"w.webp", true, false, true},
      {"x.jxl", true, false, true},
      {"y.MPO", true, false, true},
      {"z.mpo", false, true, false},
      {"A.NEF", false, true, true},
      {"B.nef", true, false, false},
      {"C.ARW", false, true, true},
      {"D.dng", true, true, true},
      {"E.ORF", false, true, true},
      {"F.RW2", false, true, true},
      {"G.PEF", false, true, true},
      {"H.RAF", false, true, true},
      {"I.raf", true, false, false},
      {"J.CRW", false, true, true},
      {"K.MRW", false, true, true},
  }};
  for (const Case& c : cases) {
    // Each kind's own content, so that a file is stamped only by its kind's reader.
    std::string extension = ExtractFileExt(c.name);
    for (char& letter : extension) {
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    const bool heif = extension == ".HEIC" || extension == ".HEIF" || extension == ".HIF";
    const std::string path = Photo(c.name, StillOfKind(extension, heif));
    host_.options[Option::kJpg] = c.jpg;
    host_.options[Option::kRaw] = c.cr2;
    batch_.WMDropFiles({path});
    // A dropped file of no chosen kind is answered with one line, and left as it is.
    const std::vector<std::string> expected =
        c.treated ? std::vector<std::string>{c.name, kArrow}
                  : std::vector<std::string>{MessageText(Message::kNotAKind, {c.name})};
    EXPECT_EQ(host_.log, expected) << c.name;
    EXPECT_EQ(MtimeUtc(path) != kOldUtc, c.treated) << c.name;
  }
}

// Movies under a box of their own, in any letter case; the kinds whose recording time is not
// read (AVCHD, AVI, MPEG) are passed over like any other name.
TEST_P(BatchTest, MoviesUnderTheMovieBox) {
  const struct {
    const char* name;
    bool movieBox;
    bool treated;
  } kCases[] = {
      {"a.mp4", true, true},      {"b.MOV", true, true},   {"c.M4v", true, true},
      {"d.3gp", true, true},      {"e.3G2", true, true},   {"f.crm", true, true},
      {"g.MP4", false, false},    {"h.mov", false, false}, {"i.MTS", true, false},
      {"j.m2ts", true, false},    {"k.AVI", true, false},  {"l.mpg", true, false},
      {"m.mp4.bak", true, false},
  };
  // The RAW box on, so that a drop with the movie box off still runs.
  host_.options[Option::kJpg] = false;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = Photo(c.name, test::MakeMovie());
    host_.options[Option::kMovie] = c.movieBox;
    batch_.WMDropFiles({path});
    if (c.treated) {
      ASSERT_EQ(host_.log.size(), 2u);
      EXPECT_EQ(host_.log[0], c.name);
      EXPECT_EQ(MtimeUtc(path), test::kRecorded);
    } else {
      // Dropped, it is answered with one line, and left as it is.
      EXPECT_EQ(host_.log, std::vector<std::string>{MessageText(Message::kNotAKind, {c.name})});
      EXPECT_EQ(MtimeUtc(path), kOldUtc);
    }
  }
  // The header's time as the camera's local time.
  const std::string local = Photo("local.MP4", test::MakeMovie());
  batch_.SetMovieHeaderTime(MovieHeaderTime::kLocal);
  host_.options[Option::kMovie] = true;
  batch_.WMDropFiles({local});
  EXPECT_EQ(MtimeUtc(local), test::LocalToUtc(2019, 8, 10, 17, 32, 26));
}

// A file goes to the reader of its extension, whatever it holds: a CR2 renamed is no CR3, a
// JPEG renamed no HEIF.
TEST_P(BatchTest, FilesGoToTheReaderOfTheirExtension) {
  const struct {
    const char* name;
    Bytes bytes;
    const char* line;
  } kFiles[] = {
      {"renamed.CR3", MakeCr2(), "×RAWデータではありません"},
      {"renamed.HEIC", MakeJpeg(), "×HEIFではありません"},
      {"renamed.MOV", MakeJpeg(), "×動画ファイルではありません"},
  };
  for (const auto& file : kFiles) {
    const std::string renamed = Photo(file.name, file.bytes);
    batch_.WMDropFiles({renamed});
    EXPECT_EQ(host_.log, (std::vector<std::string>{file.name, file.line}));
    EXPECT_EQ(host_.kinds.back(), LineKind::kFailure);
    EXPECT_EQ(MtimeUtc(renamed), kOldUtc);
  }
}

TEST_P(BatchTest, FoldersAreWalkedDeepestFirstWithTheirLineBeforeTheirFiles) {
  const Bytes photo = MakeJpeg();
  Photo("A/a.jpg");
  Photo("A/B/b.jpg");
  Photo("A/B/C/c.jpg");
  const std::string second = Photo("z.jpg");
  batch_.WMDropFiles({folder_ / "A", second});
  EXPECT_EQ(host_.log, (std::vector<std::string>{
                           Dir("A/B/C") + "を検索", "c.jpg", kArrow, Dir("A/B") + "を検索", "b.jpg",
                           kArrow, Dir("A") + "を検索", "a.jpg", kArrow, "z.jpg", kArrow}));
  for (const char* name : {"A/a.jpg", "A/B/b.jpg", "A/B/C/c.jpg", "z.jpg"}) {
    EXPECT_EQ(ReadAll(folder_ / name), photo) << name;
  }

  host_.options[Option::kSubDir] = false;
  batch_.WMDropFiles({folder_ / "A"});
  EXPECT_EQ(host_.log, (std::vector<std::string>{Dir("A") + "を検索", "a.jpg",
                                                 "2008/10/30 17:03:40 -> 2008/10/30 17:03:40"}));
}

TEST_P(BatchTest, FoldersNamedLikePhotosAreWalkedWhenDroppedAndReadAsFilesInAWalk) {
  Photo("x.JPG/inner.jpg");
  batch_.WMDropFiles({folder_ / "x.JPG"});
  EXPECT_EQ(host_.log, (std::vector<std::string>{Dir("x.JPG") + "を検索", "inner.jpg", kArrow}));

  folder_.MakeFolder("outer/y.jpg");
  host_.options[Option::kSubDir] = false;
  batch_.WMDropFiles({folder_ / "outer"});
  EXPECT_EQ(host_.log,
            (std::vector<std::string>{Dir("outer") + "を検索", "y.jpg", "×ファイルが開けません"}));
}

TEST_P(BatchTest, EmptyFoldersMissingPathsAndEmptyDropsLeaveOnlyFolderLines) {
  folder_.MakeFolder("empty");
  batch_.WMDropFiles({folder_ / "gone.jpg", folder_ / "empty", folder_ / "gone"});
  EXPECT_EQ(host_.log, std::vector<std::string>{Dir("empty") + "を検索"});

  host_.events.clear();
  batch_.WMDropFiles({});
  EXPECT_TRUE(host_.log.empty());
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "clear"), 1);
}

TEST_P(BatchTest, TheBusyStateIsEnteredAndLeftAroundTheBatch) {
  const std::string photo = Photo("a.jpg");
  batch_.WMDropFiles({photo});
  EXPECT_EQ(EventsButMessages(),
            (std::vector<std::string>{"busy true", "clear", "repaint", "busy false"}));
  // The window's messages run right after the photo's lines.
  const auto repaint = std::find(host_.events.begin(), host_.events.end(), "repaint");
  ASSERT_NE(repaint, host_.events.end());
  EXPECT_EQ(*(repaint + 1), "process");
  EXPECT_FALSE(host_.busy);
}

TEST_P(BatchTest, WithEveryKindOffADropOnlyWarns) {
  host_.options[Option::kJpg] = false;
  host_.options[Option::kRaw] = false;
  host_.options[Option::kMovie] = false;
  host_.log = {"earlier line"};
  const std::string photo = Photo("A/a.jpg");
  batch_.WMDropFiles({folder_ / "A", photo});
  EXPECT_EQ(host_.events,
            std::vector<std::string>{"warning 変換する種類を選択してください|変換エラー"});
  EXPECT_EQ(host_.log, std::vector<std::string>{"earlier line"});
  EXPECT_EQ(MtimeUtc(photo), kOldUtc);

  // The movie box alone is a kind chosen: the batch runs, and passes over the photo.
  host_.options[Option::kMovie] = true;
  host_.events.clear();
  batch_.WMDropFiles({photo});
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "clear"), 1);
  EXPECT_EQ(MtimeUtc(photo), kOldUtc);
}

TEST_P(BatchTest, AFileThatRaisesGetsItsLineAndTheBatchGoesOn) {
  const std::string bad = Photo("bad.jpg", MakeJpeg("0000:00:00 00:00:00"));
  const std::string good = Photo("good.jpg");
  const std::string broken = Photo("broken.jpg", Bytes{0xFF, 0xD8});
  batch_.WMDropFiles({bad, broken, good});
  EXPECT_EQ(host_.log, (std::vector<std::string>{
                           "bad.jpg", "×'0000/00/00 00:00:00' は日付または時刻ではありません",
                           "broken.jpg", "×ファイルが読めません", "good.jpg", kArrow}));
  EXPECT_EQ(MtimeUtc(bad), kOldUtc);
  EXPECT_FALSE(host_.busy);
  // Only the stamped file lets the window repaint and run its messages; with photos in flight
  // they also run while the batch waits for one.
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "repaint"), 1);
  if (GetParam() == 1) {
    EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "process"), 1);
  }
}

TEST_F(OneAtATimeTest, ADropDuringABatchRunsAfterItInArrivalOrder) {
  const std::string first = Photo("first.jpg");
  const std::string second = Photo("second.jpg");
  const std::string third = Photo("third.cr2", MakeCr2());
  bool dropped = false;
  host_.onProcessMessages = [&] {
    if (dropped) return;
    dropped = true;
    batch_.WMDropFiles({second});
    batch_.WMDropFiles({third});
    EXPECT_EQ(host_.log, (std::vector<std::string>{"first.jpg", kArrow}));  // not nested
  };
  batch_.WMDropFiles({first});
  // The held drops' lines come below the first drop's, each after a separator.
  const std::string separator = MessageText(Message::kDropSeparator);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"first.jpg", kArrow, separator, "second.jpg",
                                                 kArrow, separator, "third.cr2", kArrow}));
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "clear"), 1);
  EXPECT_EQ(host_.events.back(), "busy false");
  EXPECT_EQ(MtimeUtc(second), LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_FALSE(batch_.IsRunning());
}

TEST_F(OneAtATimeTest, OptionsAreReadAtTheMomentOfUse) {
  const std::string a = Photo("a.jpg");
  const std::string b = Photo("b.jpg");
  host_.options[Option::kBackup] = true;
  host_.onProcessMessages = [&] {
    host_.options[Option::kJpg] = false;
    host_.options[Option::kBackup] = false;
  };
  batch_.WMDropFiles({a, b});
  EXPECT_EQ(host_.log, (std::vector<std::string>{"a.jpg", kArrow,
                                                 MessageText(Message::kNotAKind, {"b.jpg"})}));
  EXPECT_TRUE(std::filesystem::exists(test::U8Path(folder_ / "a_jpg.bak")));
  EXPECT_EQ(MtimeUtc(b), kOldUtc);
}

TEST_P(BatchTest, LongPathsAndDeepTreesAreTakenWhole) {
  // 1,500 nested folders; no listing may stay open per level.
#ifdef _WIN32
  // Wine looks a path up folder by folder, so 1,500 levels take many minutes there; 150 levels
  // still make paths past the 260 characters of the classic limit.
  constexpr std::size_t kLevels = 150;
#else
  constexpr std::size_t kLevels = 1500;
#endif
  std::string relative;
  for (std::size_t level = 0; level < kLevels; ++level) relative += "d/";
  const std::string deep = Photo(relative + "deep.jpg");
  batch_.WMDropFiles({folder_ / "d"});
  ASSERT_EQ(host_.log.size(), kLevels + 2u);
  EXPECT_EQ(host_.log[0], Dir(relative.substr(0, relative.size() - 1)) + "を検索");
  EXPECT_EQ(host_.log[1], "deep.jpg");
  EXPECT_EQ(MtimeUtc(deep), LocalToUtc(2008, 10, 30, 17, 3, 40));

  // A file dropped by a path of more than 255 bytes.
  const std::string longName = std::string(200, 'n') + ".jpg";
  const std::string longPath = Photo(std::string(100, 'p') + "/" + longName);
  ASSERT_GT(longPath.size(), 255u);
  batch_.WMDropFiles({longPath});
  EXPECT_EQ(host_.log, (std::vector<std::string>{longName, kArrow}));
}

#ifndef _WIN32
TEST_P(BatchTest, AFolderLinkBackToAnAncestorIsNotEnteredAgain) {
  Photo("top/a.jpg");
  Photo("top/sub/b.jpg");
  std::filesystem::create_directory_symlink("..", test::U8Path(folder_ / "top/sub/up"));
  batch_.WMDropFiles({folder_ / "top"});
  EXPECT_EQ(host_.log, (std::vector<std::string>{Dir("top/sub") + "を検索", "b.jpg", kArrow,
                                                 Dir("top") + "を検索", "a.jpg", kArrow}));
}
#endif

TEST_P(BatchTest, BackupsFollowTheirOption) {
  const std::string photo = Photo("a.JPG", MakeJpeg());
  host_.options[Option::kBackup] = true;
  batch_.WMDropFiles({photo});
  EXPECT_EQ(ReadAll(folder_ / "a_JPG.bak"), MakeJpeg());
  EXPECT_EQ(MtimeUtc(folder_ / "a_JPG.bak"), kOldUtc);
}

// A stop (a signal, the end of the session) lets the file under way finish and starts nothing
// more: no further file, no further folder, no held drop.
TEST_F(OneAtATimeTest, AStopStartsNoFurtherFileOrFolder) {
  struct ClearStop {
    ~ClearStop() { ClearStopRequest(); }
  } clearStop;
  Photo("A/B/b.jpg");
  const std::string a1 = Photo("A/a1.jpg");
  const std::string a2 = Photo("A/a2.jpg");
  const std::string held = Photo("held.jpg");
  const std::string next = Photo("next.jpg");
  host_.onProcessMessages = [&] {
    if (StopRequested()) return;
    batch_.WMDropFiles({held});
    RequestStop(2);
  };
  batch_.WMDropFiles({folder_ / "A", next});
  EXPECT_EQ(host_.log, (std::vector<std::string>{Dir("A/B") + "を検索", "b.jpg", kArrow}));
  for (const std::string& untouched : {a1, a2, held, next}) {
    EXPECT_EQ(MtimeUtc(untouched), kOldUtc) << untouched;
  }
  EXPECT_FALSE(batch_.IsRunning());
  EXPECT_EQ(host_.events.back(), "busy false");  // the busy state is left all the same
}

// The user's stop (the window's Stop button, a close) ends the batch after the photo in hand,
// drops the drops held meanwhile, says so in the summary, and leaves the program going: the next
// batch runs whole.
TEST_P(BatchTest, TheUsersStopEndsTheBatchAfterThePhotosInHand) {
  // More than photos in flight hold, so that some are not in hand when the stop comes.
  constexpr int kPhotos = 200;
  std::vector<std::string> photos;
  for (int i = 0; i < kPhotos; ++i) {
    photos.push_back(Photo("many/IMG_" + std::to_string(100 + i) + ".jpg"));
  }
  const std::string held = Photo("held.jpg");
  int stamped = 0;
  host_.onProcessMessages = [&] {
    if (stamped++ != 0) return;
    batch_.WMDropFiles({held});
    batch_.Stop();
  };
  batch_.WMDropFiles({folder_ / "many"});
  EXPECT_FALSE(batch_.IsRunning());
  EXPECT_FALSE(StopRequested()) << "the program goes on";
  int changed = 0;
  for (const std::string& photo : photos) changed += MtimeUtc(photo) != kOldUtc ? 1 : 0;
  EXPECT_GE(changed, 1);
  EXPECT_LT(changed, kPhotos) << "the photos not reached are left alone";
  EXPECT_EQ(MtimeUtc(held), kOldUtc);
  EXPECT_EQ(batch_.LastTally().changed, static_cast<std::size_t>(changed));
  test::RecordingLog summary;
  batch_.LogSummary(summary);
  EXPECT_EQ(summary.lines, std::vector<std::string>{
                               test::SummaryLine(static_cast<std::size_t>(changed), 0, 0, true)});

  host_.onProcessMessages = nullptr;
  batch_.WMDropFiles({held});
  summary.lines.clear();
  batch_.LogSummary(summary);
  EXPECT_EQ(summary.lines, std::vector<std::string>{test::SummaryLine(1, 0, 0)});
}

// The summary counts each photo by how its treatment ended, held drops included; a dropped file
// of no chosen kind and a folder's lines are no photos.
TEST_P(BatchTest, TheSummaryCountsThePhotosOfTheWholeBatch) {
  const std::string good = Photo("good.jpg");
  const std::string noExif = Photo("noexif.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xD9});
  const std::string raw = Photo("sub/raw.cr2", MakeCr2());
  const std::string notes = folder_.Write("notes.txt", Bytes{'x'});
  bool held = false;
  host_.onProcessMessages = [&] {
    if (held) return;
    held = true;
    batch_.WMDropFiles({folder_ / "sub"});
  };
  batch_.WMDropFiles({good, noExif, notes});
  EXPECT_EQ(batch_.LastTally().changed, 2u);
  EXPECT_EQ(batch_.LastTally().failed, 1u);
  EXPECT_EQ(batch_.LastTally().unchanged, 0u);
  test::RecordingLog summary;
  batch_.LogSummary(summary);
  EXPECT_EQ(summary.lines, std::vector<std::string>{test::SummaryLine(2, 1, 0)});
  EXPECT_EQ(summary.kinds, std::vector<LineKind>{LineKind::kPlain});
  EXPECT_TRUE(batch_.TookAnything());

  // Nothing of a chosen kind: no photo, and nothing taken.
  batch_.WMDropFiles({notes});
  EXPECT_FALSE(batch_.TookAnything());
  EXPECT_EQ(batch_.LastTally().Photos(), 0u);
  EXPECT_EQ(host_.log, std::vector<std::string>{MessageText(Message::kNotAKind, {"notes.txt"})});

  // The warning: no batch, no summary.
  host_.options[Option::kJpg] = false;
  host_.options[Option::kRaw] = false;
  host_.options[Option::kMovie] = false;
  batch_.WMDropFiles({good});
  summary.lines.clear();
  batch_.LogSummary(summary);
  EXPECT_TRUE(summary.lines.empty());
}

TEST(GroupedCount, ThousandsAreGroupedByCommas) {
  struct Case {
    std::size_t count;
    const char* text;
  };
  constexpr std::array<Case, 7> kCases = {{{0, "0"},
                                           {7, "7"},
                                           {999, "999"},
                                           {1000, "1,000"},
                                           {12345, "12,345"},
                                           {300000, "300,000"},
                                           {1234567, "1,234,567"}}};
  for (const Case& c : kCases) EXPECT_EQ(GroupedCount(c.count), c.text) << c.count;
}

}  // namespace
}  // namespace shotdater
