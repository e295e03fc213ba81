// The movie reader: both layouts with every size form, the three rules in their order, the
// header's time as UTC or as local time, malformed boxes, a cut at every byte, and how often
// it reads a movie of gigabytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/buffered_read_stream.h"
#include "base/texts.h"
#include "exifdate/movie_reader.h"
#include "support/movie_fixtures.h"
#include "support/scoped_env.h"

namespace shotdater::test {
namespace {

// What a reader call gave, for comparing and printing.
struct Outcome {
  bool found = false;
  Message failure = Message::kCannotRead;
  std::string text;
  std::optional<TDateTime> local;
  std::optional<std::int64_t> instant;
};

// A file of head bytes, then zeros up to `tailAt`, then tail bytes, read as the photo file's
// stream reads (blocks, seeks free) and counting its reads: a movie of gigabytes, sparse.
class SparseMovie final : public BufferedReadStream {
 public:
  SparseMovie(Bytes head, std::int64_t tailAt, Bytes tail)
      : head_(std::move(head)), tailAt_(tailAt), tail_(std::move(tail)) {}
  explicit SparseMovie(const Bytes& whole)
      : SparseMovie(whole, static_cast<std::int64_t>(whole.size()), {}) {}
  int reads = 0;
  std::int64_t Length() override { return tailAt_ + static_cast<std::int64_t>(tail_.size()); }

 protected:
  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
    ++reads;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t end = std::min(Length(), offset + static_cast<std::int64_t>(size));
    for (std::int64_t at = offset; at < end; ++at) {
      std::uint8_t byte = 0;
      if (at < static_cast<std::int64_t>(head_.size())) byte = head_[static_cast<std::size_t>(at)];
      if (at >= tailAt_) byte = tail_[static_cast<std::size_t>(at - tailAt_)];
      *out++ = byte;
    }
    return offset < end ? static_cast<std::size_t>(end - offset) : 0;
  }

 private:
  Bytes head_;
  std::int64_t tailAt_;
  Bytes tail_;
};

Outcome Read(ReadStream& stream, MovieHeaderTime headerTime = MovieHeaderTime::kUtc) {
  const ReadResult result = ReadMovieDate(stream, headerTime);
  Outcome outcome;
  outcome.found = static_cast<bool>(result);
  if (!result) {
    outcome.failure = result.Failure();
    return outcome;
  }
  outcome.text = result.Time().text;
  outcome.local = result.Time().local;
  outcome.instant = result.Time().instant;
  return outcome;
}

Outcome Read(const Bytes& bytes, MovieHeaderTime headerTime = MovieHeaderTime::kUtc) {
  const auto stream = MemoryReadStream(bytes.data(), bytes.size());
  return Read(*stream, headerTime);
}

// An instant comes with the time as the file writes it, which the log shows should the instant
// lie outside the years a file date holds.
void ExpectInstant(const Outcome& outcome, std::int64_t instant) {
  ASSERT_TRUE(outcome.found) << MessageText(outcome.failure);
  EXPECT_EQ(outcome.instant, instant);
  EXPECT_TRUE(outcome.local.has_value());
}

void ExpectLocal(const Outcome& outcome, const TDateTime& local) {
  ASSERT_TRUE(outcome.found) << MessageText(outcome.failure);
  EXPECT_FALSE(outcome.instant.has_value());
  EXPECT_EQ(outcome.local, local);
}

void ExpectFailure(const Outcome& outcome, Message failure) {
  EXPECT_FALSE(outcome.found) << outcome.text;
  if (!outcome.found) {
    EXPECT_EQ(MessageText(outcome.failure), MessageText(failure));
  }
}

constexpr TDateTime kCanonShot{2008, 10, 30, 17, 3, 40};

TEST(MovieReader, HeaderTimeInEveryLayout) {
  const struct {
    const char* name;
    MovieLayout layout;
  } kLayouts[] = {
      {"header last", {}},
      {"header first", {.headerFirst = true}},
      {"64-bit sizes, header last", {.sizes = SizeForm::k64}},
      {"64-bit sizes, header first", {.headerFirst = true, .sizes = SizeForm::k64}},
      {"moov runs to the end", {.lastBoxToEnd = true}},
      {"mdat runs to the end", {.headerFirst = true, .lastBoxToEnd = true}},
      {"mvhd version 1", {.headerVersion = 1}},
      {"QuickTime brand", {.brand = "qt  "}},
      {"Canon's CRM", {.brand = "crx "}},
      {"3GP", {.brand = "3gp4"}},
      {"no movie data", {.movieData = 0}},
  };
  for (const auto& [name, layout] : kLayouts) {
    SCOPED_TRACE(name);
    const Outcome outcome = Read(MakeMovie(layout));
    ExpectInstant(outcome, kRecorded);
    EXPECT_EQ(outcome.text, "2019/08/10 17:32:26 UTC");
    EXPECT_EQ(outcome.local, (TDateTime{2019, 8, 10, 17, 32, 26}));
  }
}

// Old QuickTime files begin with moov or mdat, without ftyp.
TEST(MovieReader, QuickTimeWithoutFileType) {
  const Bytes movie = Box("moov", MovieBox({}));
  ExpectInstant(Read(movie), kRecorded);
  ExpectInstant(Read(Join({Box("mdat", Bytes(100, 0)), movie})), kRecorded);
  ExpectInstant(Read(Join({Box("wide", {}), Box("mdat", Bytes(100, 0)), movie})), kRecorded);
}

// First Apple's creation date, then Canon's Exif, then the movie header; a rule that has no
// date leaves it to the next.
TEST(MovieReader, RulesInTheirOrder) {
  const std::int64_t apple = 1577901845;  // 2020-01-01 18:04:05 UTC = 2020-01-02T03:04:05+0900
  const struct {
    const char* name;
    MovieLayout layout;
    std::optional<std::int64_t> instant;
    std::optional<TDateTime> local;
  } kCases[] = {
      {"all three",
       {.appleDate = "2020-01-02T03:04:05+0900", .canonCmt1 = Cmt1Tiff(false)},
       apple,
       {}},
      {"Apple's and the header",
       {.headerFirst = true, .appleDate = "2020-01-02T03:04:05+0900"},
       apple,
       {}},
      {"Apple's in an ISO meta",
       {.appleDate = "2020-01-02T03:04:05+0900", .isoMeta = true},
       apple,
       {}},
      {"Canon's and the header", {.canonCmt1 = Cmt1Tiff(true)}, {}, kCanonShot},
      {"Canon's without a header",
       {.withHeader = false, .canonCmt1 = Cmt1Tiff(false)},
       {},
       kCanonShot},
      {"Apple's no date, Canon's",
       {.appleDate = "yesterday", .canonCmt1 = Cmt1Tiff(false)},
       {},
       kCanonShot},
      {"Apple's no date, Canon's without date, the header",
       {.appleDate = "", .canonCmt1 = Cmt1Tiff(false, "", false)},
       kRecorded,
       {}},
      {"the header alone", {}, kRecorded, {}},
      {"Apple's without a zone",
       {.appleDate = "2020-01-02T03:04:05"},
       {},
       TDateTime{2020, 1, 2, 3, 4, 5}},
      {"Apple's in the user data",
       {.userDataDate = "2020-01-02T03:04:05+0900", .canonCmt1 = Cmt1Tiff(false)},
       apple,
       {}},
      {"moov's own before the user data's",
       {.appleDate = "2020-01-02T03:04:05+0900", .userDataDate = "2001-01-01T00:00:00Z"},
       apple,
       {}},
      {"the user data's no date, the header", {.userDataDate = "soon"}, kRecorded, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Read(MakeMovie(c.layout));
    if (c.instant) {
      ExpectInstant(outcome, *c.instant);
    } else {
      ExpectLocal(outcome, *c.local);
    }
  }
}

TEST(MovieReader, AppleDateForms) {
  const struct {
    const char* text;
    std::optional<std::int64_t> instant;  // none: no date, the header's time
  } kCases[] = {
      {"2019-08-10T19:32:26+0200", kRecorded},
      {"2019-08-10T19:32:26+02:00", kRecorded},
      {"2019-08-10T19:32:26.123+02:00", kRecorded},
      {"2019-08-10T17:32:26Z", kRecorded},
      {"2019:08:10 19:32:26+02:00", kRecorded},  // as exiftool writes it
      {"2019-08-10T12:32:26-05", kRecorded},
      {"2019-08-10T05:32:26-1200", kRecorded},
      {"2019-08-11T07:32:26+1400", kRecorded},
      {std::string_view("2019-08-10T19:32:26+0200\0", 25).data(), kRecorded},
      {"2019-08-10T19:32:26+02:00x", {}},
      {"2019-02-30T19:32:26+02:00", {}},
      {"2019-08-10T24:00:00+02:00", {}},
      {"2019-08-10T19:32+02:00", {}},
      {"2019-08-10T19:32:26+2400", {}},
      {"2019-08-10", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The header says another time, so that a refused text shows.
    const Outcome outcome = Read(MakeMovie({.created = kRecorded1904 + 3600, .appleDate = c.text}));
    ExpectInstant(outcome, c.instant.value_or(kRecorded + 3600));
  }
}

// The key's value may end with its zero byte, as some writers leave it.
TEST(MovieReader, AppleDateWithItsEndMark) {
  const Outcome outcome =
      Read(MakeMovie({.created = 0, .appleDate = std::string("2019-08-10T19:32:26+0200") + '\0'}));
  ExpectInstant(outcome, kRecorded);
  EXPECT_EQ(outcome.text, "2019-08-10T19:32:26+0200");
  EXPECT_EQ(outcome.local, (TDateTime{2019, 8, 10, 19, 32, 26}));
}

// The header's time read as local time, for cameras that write their clock's time there; Apple's
// and Canon's times are not touched by it.
TEST(MovieReader, HeaderTimeAsLocalTime) {
  ExpectLocal(Read(MakeMovie(), MovieHeaderTime::kLocal), TDateTime{2019, 8, 10, 17, 32, 26});
  EXPECT_EQ(Read(MakeMovie(), MovieHeaderTime::kLocal).text, "2019/08/10 17:32:26");
  ExpectInstant(Read(MakeMovie({.appleDate = "2019-08-10T19:32:26+0200"}), MovieHeaderTime::kLocal),
                kRecorded);
  ExpectLocal(Read(MakeMovie({.canonCmt1 = Cmt1Tiff(false)}), MovieHeaderTime::kLocal), kCanonShot);
}

// The reader gives the file's instant, never one that depends on the zone it runs in.
TEST(MovieReader, SameInstantInEveryZone) {
  for (const char* zone : {"UTC0", "JST-9", "<-12>12", "<+14>-14"}) {
    SCOPED_TRACE(zone);
    const ScopedTimeZone tz(zone);
    ExpectInstant(Read(MakeMovie()), kRecorded);
    ExpectInstant(Read(MakeMovie({.appleDate = "2019-08-11T07:32:26+1400"})), kRecorded);
  }
}

TEST(MovieReader, NoDate) {
  const struct {
    const char* name;
    std::uint64_t created;
    std::uint8_t version;
  } kCases[] = {
      {"zero", 0, 0},
      {"1904", 1, 0},
      {"1969-12-31 23:59:59", kFrom1904 - 1, 0},
      {"1970-01-01 00:00:00", kFrom1904, 0},
      {"past year 9999", kFrom1904 + 253402300800, 1},
      {"the largest", ~std::uint64_t{0}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectFailure(Read(MakeMovie({.headerVersion = c.version, .created = c.created})),
                  Message::kNoDateJpeg);
  }
  ExpectInstant(Read(MakeMovie({.created = kFrom1904 + 1})), 1);
}

TEST(MovieReader, NotAMovie) {
  const Bytes movie = MakeMovie({.headerFirst = true});
  const struct {
    const char* name;
    Bytes bytes;
    Message failure;
  } kCases[] = {
      {"empty", {}, Message::kCannotRead},
      {"seven bytes", Bytes(movie.begin(), movie.begin() + 7), Message::kCannotRead},
      {"a JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0, 0, 0, 0, 0},
       Message::kNotMovie},
      {"a HEIF without moov",
       Join(
           {Box("ftyp", OrderWriter(true).Text("heic").U32(0).Bytes()), Box("meta", Bytes(20, 0))}),
       Message::kNotMovie},
      {"no mvhd", Join({Box("ftyp", Bytes(8, 'a')), Box("moov", Box("trak", Bytes(10, 0)))}),
       Message::kNotMovie},
      {"mvhd version 2",
       Join({Box("ftyp", Bytes(8, 'a')), Box("moov", FullBox("mvhd", 2, Bytes(96, 0)))}),
       Message::kNotMovie},
      {"mvhd cut short",
       Join({Box("ftyp", Bytes(8, 'a')), Box("moov", FullBox("mvhd", 1, Bytes(6, 0)))}),
       Message::kNotMovie},
      {"a box smaller than its header",
       Join({Box("ftyp", Bytes(8, 'a')), OrderWriter(true).U32(4).Text("mdat").Bytes()}),
       Message::kNotMovie},
      {"a moov past the file",
       Join({Box("ftyp", Bytes(8, 'a')), OrderWriter(true).U32(1000).Text("moov").Bytes()}),
       Message::kCannotRead},
      {"an mdat of 64 bits past the file",
       Join({Box("ftyp", Bytes(8, 'a')),
             OrderWriter(true).U32(1).Text("mdat").U64(std::uint64_t{1} << 40).Bytes(), movie}),
       Message::kCannotRead},
      {"an mdat of size 0 before moov",
       Join({Box("ftyp", Bytes(8, 'a')), Box("mdat", Bytes(10, 0), SizeForm::kToEnd),
             Box("moov", MovieBox({}))}),
       Message::kNotMovie},
      {"a trak past moov",
       Join({Box("ftyp", Bytes(8, 'a')),
             Box("moov", Join({MovieHeader(0, kRecorded1904),
                               OrderWriter(true).U32(500).Text("trak").Bytes()}))}),
       Message::kNotMovie},
      {"a box of 64 bits past moov",
       Join({Box("ftyp", Bytes(8, 'a')),
             Box("moov",
                 Join({MovieHeader(0, kRecorded1904),
                       OrderWriter(true).U32(1).Text("trak").U64(~std::uint64_t{0}).Bytes()}))}),
       Message::kNotMovie},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectFailure(Read(c.bytes), c.failure);
  }
}

// Damaged boxes of the higher rules are the movie's failure, not a step down to a time that may
// be off by the zone.
TEST(MovieReader, DamagedMetadata) {
  // A key whose size is smaller than its own header.
  Bytes keys = MakeMovie({.appleDate = "2019-08-10T19:32:26+0200"});
  const auto at = std::search(keys.begin(), keys.end(), std::begin("keys"), std::end("keys") - 1);
  ASSERT_NE(at, keys.end());
  const std::size_t firstKey = static_cast<std::size_t>(at - keys.begin()) + 4 + 4 + 4;
  keys[firstKey + 3] = 4;
  ExpectFailure(Read(keys), Message::kNotMovie);
  // A key that runs past its box.
  keys[firstKey + 2] = 0x10;
  ExpectFailure(Read(keys), Message::kNotMovie);
  // Canon's box with a CMT1 that is no TIFF structure.
  ExpectFailure(Read(MakeMovie({.canonCmt1 = Bytes(40, 0)})), Message::kNotMovie);
}

// Every prefix of a movie: the whole moov, or a failure.
TEST(MovieReader, CutAtEveryByte) {
  for (const bool headerFirst : {true, false}) {
    SCOPED_TRACE(headerFirst ? "header first" : "header last");
    const Bytes whole = MakeMovie({.headerFirst = headerFirst,
                                   .appleDate = "2019-08-10T19:32:26+0200",
                                   .canonCmt1 = Cmt1Tiff(false),
                                   .movieData = 300});
    const Bytes movieBox = Box(
        "moov", MovieBox({.appleDate = "2019-08-10T19:32:26+0200", .canonCmt1 = Cmt1Tiff(false)}));
    const auto moov = std::search(whole.begin(), whole.end(), movieBox.begin(), movieBox.end());
    ASSERT_NE(moov, whole.end());
    const std::size_t movieStart = static_cast<std::size_t>(moov - whole.begin());
    const std::size_t movieEnd = movieStart + movieBox.size();
    // A cut where a box before moov ends leaves a whole file without one.
    std::vector<std::size_t> boxEnds;
    for (std::size_t at = 0; at < movieStart;) {
      at += static_cast<std::size_t>(whole[at]) << 24 | whole[at + 1] << 16 | whole[at + 2] << 8 |
            whole[at + 3];
      boxEnds.push_back(at);
    }
    for (std::size_t size = 0; size <= whole.size(); ++size) {
      SCOPED_TRACE(testing::Message() << "cut to " << size << " bytes");
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const Outcome outcome = Read(cut);
      if (size >= movieEnd) {
        ExpectInstant(outcome, kRecorded);
      } else if (std::find(boxEnds.begin(), boxEnds.end(), size) != boxEnds.end()) {
        ExpectFailure(outcome, Message::kNotMovie);
      } else {
        ExpectFailure(outcome, Message::kCannotRead);
      }
      if (HasFailure()) return;
    }
  }
}

// A movie of gigabytes: its header after the movie data, found by seeking over it, in a read at
// the start and one where moov lies.
TEST(MovieReader, ReadsOfALargeMovie) {
  const Bytes fileType =
      Box("ftyp", OrderWriter(true).Text("isom").U32(0x200).Text("isommp41").Bytes());
  const Bytes movieBox = Box("moov", MovieBox({.appleDate = "2019-08-10T19:32:26+0200"}));
  for (const std::uint64_t data :
       {std::uint64_t{3} << 30, std::uint64_t{5} << 30, std::uint64_t{200} << 30}) {
    SCOPED_TRACE(testing::Message() << "mdat of " << (data >> 30) << " GiB");
    const Bytes head =
        Join({fileType, OrderWriter(true).U32(1).Text("mdat").U64(16 + data).Bytes()});
    SparseMovie last(head, static_cast<std::int64_t>(head.size() + data), movieBox);
    ExpectInstant(Read(last), kRecorded);
    EXPECT_EQ(last.reads, 2);
    // Header first: mdat after it, to the end, or sized.
    const Bytes first =
        Join({fileType, movieBox, OrderWriter(true).U32(1).Text("mdat").U64(16 + data).Bytes()});
    SparseMovie front(first, static_cast<std::int64_t>(first.size() + data), {});
    ExpectInstant(Read(front), kRecorded);
    EXPECT_EQ(front.reads, 1);
  }
}

// A phone's or a camera's moov of many tracks, each with sample tables larger than a block.
TEST(MovieReader, ReadsOfLargeTracks) {
  MovieLayout layout{.appleDate = "2019-08-10T19:32:26+0200"};
  Bytes content = MovieHeader(0, kRecorded1904);
  for (int i = 0; i < 2; ++i) content = Join({content, Box("trak", Bytes(200 << 10, 0x22))});
  content = Join({content, AppleMeta(*layout.appleDate)});
  const Bytes movie =
      Join({Box("ftyp", Bytes(8, 'a')), Box("moov", content), Box("mdat", Bytes(64, 0))});
  SparseMovie stream(movie);
  ExpectInstant(Read(stream), kRecorded);
  EXPECT_LE(stream.reads, 4);
}

}  // namespace
}  // namespace shotdater::test
