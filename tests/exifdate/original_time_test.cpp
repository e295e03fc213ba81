// Which time every reader takes: the Exif IFD's DateTimeOriginal where it holds a date and time
// a file date can hold, else IFD0's DateTime where that does; otherwise the first of them there
// is, or the lines as ever. The same table over the
// JPEG, HEIF, CR2 and CR3 readers, in each byte order that the reader reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader_cases.h"
#include "support/cr3_fixtures.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"

namespace shotdater::test {
namespace {

struct Reader {
  const char* name;
  ReaderFunction read;
  Bytes (*wrap)(const Bytes& tiff);  // the file around a TIFF structure
  bool bigEndian;
  const char* notFound;
  // The line of an Exif IFD outside the structure: bad Exif, or for a CR2, whose offsets reach
  // its first 2 GiB, a file cut short.
  const char* outside;
};

Bytes AsJpeg(const Bytes& tiff) {
  return JpegOf({JfifSegment(), ExifSegment(tiff)});
}
Bytes AsHeif(const Bytes& tiff) {
  return MakeHeif({.tiff = tiff});
}
Bytes AsCr3(const Bytes& tiff) {
  return MakeCr3({.cmt1 = tiff});
}
// Canon's CR2 header in the 8 bytes before IFD0, which lies at 16.
Bytes AsCr2(const Bytes& tiff) {
  Bytes file = tiff;
  const Bytes cr2{'C', 'R', 2, 0};
  std::copy(cr2.begin(), cr2.end(), file.begin() + 8);
  return file;
}

const Reader kReaders[] = {
    {"JPEG II", &ReadJpegDate, &AsJpeg, false, kNoDateJpeg, kBadExif},
    {"JPEG MM", &ReadJpegDate, &AsJpeg, true, kNoDateJpeg, kBadExif},
    {"HEIF II", &ReadHeifDate, &AsHeif, false, kNoDateJpeg, kBadExif},
    {"HEIF MM", &ReadHeifDate, &AsHeif, true, kNoDateJpeg, kBadExif},
    {"CR2", &ReadCr2Date, &AsCr2, false, kNoDateCr2, kCannotRead},
    {"CR3 II", &ReadCr3Date, &AsCr3, false, kNoDateCr2, kBadExif},
    {"CR3 MM", &ReadCr3Date, &AsCr3, true, kNoDateCr2, kBadExif},
};

constexpr char kShot[] = "2008:10:30 17:03:40";
constexpr char kOther[] = "2011:03:11 14:46:18";
constexpr char kZeros[] = "0000:00:00 00:00:00";

struct Row {
  const char* name;
  std::optional<std::string> dateTime;
  std::optional<std::string> original;
  const char* text;  // the text taken; nullptr: the reader's not-found line
  bool exifIfdOutside = false;
};

const Row kRows[] = {
    {"DateTime alone", kShot, std::nullopt, "2008/10/30 17:03:40"},
    {"DateTimeOriginal alone", std::nullopt, kShot, "2008/10/30 17:03:40"},
    {"both: DateTimeOriginal wins", kOther, kShot, "2008/10/30 17:03:40"},
    {"a DateTimeOriginal of zeros", kShot, kZeros, "2008/10/30 17:03:40"},
    {"a DateTimeOriginal before 1980", kShot, "1979:12:31 23:59:59", "2008/10/30 17:03:40"},
    {"a DateTime before 1980", "1970:01:01 00:03:27", kShot, "2008/10/30 17:03:40"},
    {"a DateTime after 2107", "2108:01:01 00:00:00", std::nullopt, "2108/01/01 00:00:00"},
    {"neither in 1980 to 2107: the first", "1970:01:01 00:03:27", "1975:05:05 10:00:00",
     "1975/05/05 10:00:00"},
    {"a DateTime of zeros", kZeros, kShot, "2008/10/30 17:03:40"},
    {"a DateTime on day 00", "2008:10:00 17:03:40", kShot, "2008/10/30 17:03:40"},
    {"a blank DateTime", "    :  :     :  :  ", kShot, "2008/10/30 17:03:40"},
    {"an empty DateTime", "", kShot, "2008/10/30 17:03:40"},
    {"a DateTime of zeros, no Exif IFD", kZeros, std::nullopt, "0000/00/00 00:00:00"},
    {"both of zeros", kZeros, kZeros, "0000/00/00 00:00:00"},
    {"a DateTime of zeros, the Exif IFD outside", kZeros, kShot, "0000/00/00 00:00:00", true},
    {"a date without a time in DateTime", "2008:10:30", kShot, "2008/10/30 17:03:40"},
    {"a date without a time alone", "2008:10:30", std::nullopt, "2008/10/30"},
    {"neither", std::nullopt, std::nullopt, nullptr},
    {"a DateTimeOriginal of zeros alone", std::nullopt, kZeros, "0000/00/00 00:00:00"},
    {"a DateTimeOriginal with - alone", std::nullopt, "2008-10-30 17:03:40", "2008-10-30 17:03:40"},
    {"the Exif IFD outside", std::nullopt, kShot, nullptr, true},
};

// The Exif IFD's offset pointed past the end of the structure.
Bytes WithExifIfdOutside(const TiffLayout& layout) {
  Bytes tiff = ExifTiff(layout);
  const std::size_t entry = layout.ifd0At + 2 + 12 * (layout.dateTime ? 2 : 1);
  const Bytes far = OrderWriter(layout.bigEndian).U32(0x00FFFFF0).Bytes();
  std::copy(far.begin(), far.end(), tiff.begin() + static_cast<std::ptrdiff_t>(entry + 8));
  return tiff;
}

TEST(OriginalTime, EveryReaderTakesTheSameTime) {
  for (const Reader& reader : kReaders) {
    for (const Row& row : kRows) {
      SCOPED_TRACE(std::string(reader.name) + ": " + row.name);
      const TiffLayout layout{.bigEndian = reader.bigEndian,
                              .ifd0At = reader.read == &ReadCr2Date ? 16u : 8u,
                              .dateTime = row.dateTime,
                              .original = row.original};
      const Bytes tiff = row.exifIfdOutside ? WithExifIfdOutside(layout) : ExifTiff(layout);
      const ReaderCase expected = row.text != nullptr  ? ReaderCase{"", {}, "", row.text}
                                  : row.exifIfdOutside ? ReaderCase{"", {}, reader.outside, ""}
                                                       : ReaderCase{"", {}, reader.notFound, ""};
      ExpectOutcome(expected, ReadFromMemory(reader.read, reader.wrap(tiff)));
    }
  }
}

}  // namespace
}  // namespace shotdater::test
