// The movie reader walks the file's top-level boxes by their sizes to "moov", seeking over the
// movie data wherever it lies, then looks once through moov's boxes: Apple's "meta", Canon's
// box (as in CR3) and the movie header "mvhd", each read as it is passed, so that a movie of
// any size costs a read or two at the start and one where moov lies.

#include "exifdate/movie_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/calendar.h"
#include "base/read_stream.h"
#include "exifdate/detail/canon_box.h"
#include "exifdate/detail/iso_box.h"
#include "exifdate/detail/quicktime_keys.h"
#include "exifdate/detail/tiff.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

// The boxes a QuickTime or ISO movie may begin with: old QuickTime files have no "ftyp".
constexpr std::array<std::array<char, 4>, 7> kFirstBoxes = {{
    {'f', 't', 'y', 'p'},
    {'m', 'o', 'o', 'v'},
    {'m', 'd', 'a', 't'},
    {'f', 'r', 'e', 'e'},
    {'s', 'k', 'i', 'p'},
    {'w', 'i', 'd', 'e'},
    {'p', 'n', 'o', 't'},
}};

// Seconds from 1904-01-01, the movie header's epoch, to 1970-01-01.
constexpr std::uint64_t kFrom1904 = 2082844800;
// Times past the calendar's last year are no date either.
constexpr std::uint64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59 UTC

bool IsType(const Box& box, std::string_view type) {
  return std::memcmp(box.type.data(), type.data(), box.type.size()) == 0;
}

// What each rule found while moov was looked through.
struct Found {
  std::optional<ShotTime> apple;
  std::optional<ShotTime> appleInUserData;  // the same keys in "udta"'s "meta"
  std::optional<ShotTime> canon;
  bool header = false;
  std::uint64_t headerTime = 0;  // seconds since 1904
};

// "YYYY/MM/DD hh:mm:ss", as the readers' texts are, with what follows.
std::string CalendarText(const TDateTime& t, std::string_view after = {}) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return std::string(text).append(after);
}

BoxResult ReadApple(ReadStream& stream, const Box& meta, std::optional<ShotTime>& found) {
  std::string value;
  const BoxResult r = FindCreationDate(stream, meta, value);
  if (r == BoxResult::kNotFound) return BoxResult::kFound;
  if (r != BoxResult::kFound) return r;
  // A text written with its end mark.
  while (!value.empty() && (value.back() == '\0' || value.back() == ' ')) value.pop_back();
  ZonedTime time;
  // A value that is no date leaves the next rule to tell.
  if (!ParseZonedTime(value, time)) return BoxResult::kFound;
  ShotTime shot;
  shot.text = value.substr(0, kDateTextMax);
  shot.local = time.fields;
  shot.instant = time.instant;
  found = std::move(shot);
  return BoxResult::kFound;
}

// Apple's keys may also stand in the user data's "meta", where moov has none of its own.
BoxResult ReadUserData(ReadStream& stream, const Box& userData, Found& found) {
  Box meta;
  const BoxResult r = FindBox(stream, {userData.content, userData.end}, "meta", nullptr, meta);
  if (r == BoxResult::kNotFound) return BoxResult::kFound;
  if (r != BoxResult::kFound) return r;
  return ReadApple(stream, meta, found.appleInUserData);
}

// Canon's box holds CMT1, read as the CR3 reader reads it.
BoxResult ReadCanon(ReadStream& stream, const Box& canon, Found& found) {
  Box cmt1;
  const BoxResult r = FindBox(stream, {canon.content, canon.end}, "CMT1", nullptr, cmt1);
  if (r == BoxResult::kNotFound) return BoxResult::kFound;
  if (r != BoxResult::kFound) return r;
  ReadResult date = ReadCmt1Date(stream, cmt1, Message::kNotMovie);
  // A structure without a date leaves the next rule to tell; a damaged one is the movie's end.
  if (!date)
    return date.Failure() == Message::kNoDateCr2 ? BoxResult::kFound : BoxResult::kMalformed;
  found.canon = std::move(date.Time());
  return BoxResult::kFound;
}

BoxResult ReadHeader(ReadStream& stream, Box header, Found& found) {
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, header, version); r != BoxResult::kFound) return r;
  if (version > 1) return BoxResult::kMalformed;
  BoxFields fields(stream, header);
  found.headerTime = fields.Field(version == 1 ? 8 : 4);
  if (fields.Result() != BoxResult::kFound) return fields.Result();
  found.header = true;
  return BoxResult::kFound;
}

BoxResult LookThroughMovie(ReadStream& stream, const Box& movie, Found& found) {
  bool seenApple = false, seenUserData = false, seenCanon = false, seenHeader = false;
  return WalkBoxes(stream, {movie.content, movie.end}, [&](const Box& box, bool&) {
    if (IsType(box, "mvhd") && !seenHeader) {
      seenHeader = true;
      return ReadHeader(stream, box, found);
    }
    if (IsType(box, "meta") && !seenApple) {
      seenApple = true;
      return ReadApple(stream, box, found.apple);
    }
    if (IsType(box, "udta") && !seenUserData) {
      seenUserData = true;
      return ReadUserData(stream, box, found);
    }
    if (IsType(box, "uuid") && box.uuid == kCanonUuid && !seenCanon) {
      seenCanon = true;
      return ReadCanon(stream, box, found);
    }
    return BoxResult::kFound;
  });
}

Message FailureOf(BoxResult result) {
  return result == BoxResult::kCut ? Message::kCannotRead : Message::kNotMovie;
}

ReadResult HeaderTime(const Found& found, MovieHeaderTime headerTime) {
  if (!found.header) return Message::kNotMovie;
  if (found.headerTime <= kFrom1904 || found.headerTime - kFrom1904 > kLastSecond)
    return Message::kNoDateJpeg;
  const auto seconds = static_cast<std::int64_t>(found.headerTime - kFrom1904);
  const TDateTime fields = UtcOfSeconds(seconds);
  ShotTime shot;
  shot.local = fields;
  if (headerTime == MovieHeaderTime::kLocal) {
    shot.text = CalendarText(fields);
  } else {
    shot.text = CalendarText(fields, " UTC");
    shot.instant = seconds;
  }
  return shot;
}

}  // namespace

ReadResult ReadMovieDate(ReadStream& stream, MovieHeaderTime headerTime) {
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return Message::kCannotRead;
  const BoxSpan file{0, fileLength, true};

  // The first box's type is looked at before its size, so that a photo given a movie's
  // extension is told to be no movie.
  std::array<std::uint8_t, 8> start;
  if (!stream.Seek(0) || !stream.ReadRecord(start.data(), start.size()))
    return Message::kCannotRead;
  bool known = false;
  for (const auto& type : kFirstBoxes)
    known = known || std::memcmp(start.data() + 4, type.data(), 4) == 0;
  if (!known) return Message::kNotMovie;

  Box movie;
  if (const BoxResult r = FindBox(stream, file, "moov", nullptr, movie); r != BoxResult::kFound)
    return FailureOf(r);
  Found found;
  if (const BoxResult r = LookThroughMovie(stream, movie, found); r != BoxResult::kFound)
    return FailureOf(r);
  if (found.apple) return *found.apple;
  if (found.appleInUserData) return *found.appleInUserData;
  if (found.canon) return *found.canon;
  return HeaderTime(found, headerTime);
}

ReadResult ReadMovieDateUtc(ReadStream& stream) {
  return ReadMovieDate(stream, MovieHeaderTime::kUtc);
}

ReadResult ReadMovieDateLocal(ReadStream& stream) {
  return ReadMovieDate(stream, MovieHeaderTime::kLocal);
}

}  // namespace shotdater
