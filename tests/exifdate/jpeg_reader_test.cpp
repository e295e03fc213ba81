// The JPEG reader on the files that cameras, phones and editors write: the Exif segment found
// wherever it lies among the segments, the TIFF structure read in its own byte order from where
// its header says, every read kept inside the segment; a cut at every byte; the read calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_cases.h"
#include "support/exif_fixtures.h"
#include "support/photo_fixtures.h"

namespace shotdater::test {
namespace {

Bytes Big() {
  return ExifTiff({.bigEndian = true});
}

Bytes Little() {
  return ExifTiff();
}

Bytes Patched32(Bytes bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  const Bytes field = OrderWriter(bigEndian).U32(value).Bytes();
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// Where Little()'s and Big()'s DateTime value offset lies, from the TIFF header.
constexpr std::size_t kDateValueAt = 8 + 2 + 12 + 8;

std::vector<ReaderCase> SegmentCases() {
  const Bytes exif = ExifSegment(Little());
  Bytes sixtyThree;
  for (int i = 0; i < 63; ++i) sixtyThree = Join({sixtyThree, Segment(0xFE, Bytes{'c'})});
  // Fill bytes before a marker's code, and markers that stand alone.
  const Bytes filled = Join({Bytes{0xFF, 0xFF, 0xFF}, JfifSegment()});
  const Bytes restart = Bytes{0xFF, 0xD0};
  // An APP1 segment too short to be Exif, a COM and a quantization table.
  const Bytes shortApp1 = Segment(0xE1, Bytes{'E', 'x'});
  const Bytes tables = Join({Segment(0xFE, Bytes{'h', 'i'}), Segment(0xDB, Bytes(65, 1))});
  const auto soi = [](const Bytes& rest) { return Join({Bytes{0xFF, 0xD8}, rest}); };

  return {
      Ok("Exif first (cameras)", JpegOf({exif})),
      Ok("JFIF, then Exif (editors)", JpegOf({JfifSegment(), exif})),
      Ok("XMP, then Exif", JpegOf({XmpSegment(), exif})),
      Ok("JFIF, colour profile, then Exif", JpegOf({JfifSegment(), IccSegment(), exif})),
      Ok("Exif after 60 KiB of colour profile",
         JpegOf({JfifSegment(), IccSegment(30000), IccSegment(30000), exif})),
      Ok("fill bytes before a marker", JpegOf({filled, exif})),
      Ok("a marker that stands alone", JpegOf({restart, exif})),
      Ok("comment, table and a short APP1", JpegOf({tables, shortApp1, exif})),
      Ok("63 segments, then Exif", JpegOf({sixtyThree, exif})),
      Ok("the first of two Exif segments",
         JpegOf({exif, ExifSegment(ExifTiff({.dateTime = "2001:02:03 04:05:06"}))})),
      Failed("64 segments, then Exif", JpegOf({sixtyThree, Segment(0xFE, Bytes{}), exif}), kNoExif),
      Failed("JFIF alone", JpegOf({JfifSegment()}), kNoExif),
      Failed("XMP alone", JpegOf({XmpSegment()}), kNoExif),
      Failed("Exif after the image data", Join({JpegOf({JfifSegment()}), exif}), kNoExif),
      Failed("the end of the image first", soi(Join({Bytes{0xFF, 0xD9}, exif})), kNoExif),
      Failed("no marker where one must be", soi(Join({Bytes{0x00, 0xE1}, exif})), kNoExif),
      Failed("marker code 00", soi(Join({Bytes{0xFF, 0x00}, exif})), kNoExif),
      Failed("segment length 1", soi(Join({Bytes{0xFF, 0xE0, 0, 1}, exif})), kNoExif),
      Failed("the file ends inside the first segment",
             Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1}, kCannotRead),
      Failed("a segment longer than the file",
             Join({soi(Bytes{0xFF, 0xE0, 0x40, 0}), Bytes(100, 0)}), kCannotRead),
      Failed("a file of fill bytes", Join({Bytes{0xFF, 0xD8}, Bytes(70000, 0xFF)}), kCannotRead),
  };
}

std::vector<ReaderCase> TiffCases() {
  // IFD0 not right after the header, in both byte orders.
  const Bytes farLittle = ExifTiff({.ifd0At = 40});
  const Bytes farBig = ExifTiff({.bigEndian = true, .ifd0At = 40});
  const Bytes big = Big();
  const auto size = static_cast<std::uint32_t>(big.size());
  // A segment that says it holds fewer bytes than its TIFF structure needs.
  Bytes shortSegment = ExifSegment(big);
  const std::size_t declared = shortSegment.size() - 2 - 25;  // the date's 20 bytes and more
  shortSegment[2] = static_cast<std::uint8_t>(declared >> 8);
  shortSegment[3] = static_cast<std::uint8_t>(declared);

  return {
      Ok("II", JpegOf({JfifSegment(), ExifSegment(Little())})),
      Ok("MM", JpegOf({JfifSegment(), ExifSegment(big)})),
      Ok("IFD0 away from the header, II", JpegOf({ExifSegment(farLittle)})),
      Ok("IFD0 away from the header, MM", JpegOf({JfifSegment(), ExifSegment(farBig)})),
      Failed("IFD0 past the segment, MM",
             JpegOf({JfifSegment(), ExifSegment(Patched32(big, kTiffIfd0OffsetAt, size, true))}),
             kBadExif),
      Failed("IFD0 at 2^31, MM",
             JpegOf({ExifSegment(Patched32(big, kTiffIfd0OffsetAt, 0x80000000u, true))}), kBadExif),
      Failed("the entries past the segment",
             JpegOf({ExifSegment(Bytes(big.begin(), big.begin() + 20))}), kCannotRead),
      Failed("the date past the segment, MM",
             JpegOf({JfifSegment(), ExifSegment(Patched32(big, kDateValueAt, size, true))}),
             kBadExif),
      Failed("the date in the next segment", JpegOf({shortSegment}), kBadExif),
      Failed("no mark, magic 42 big-endian",
             JpegOf({JfifSegment(), ExifSegment(Join({Bytes{'X', 'Y', 0, 42},
                                                      Bytes(big.begin() + 4, big.end())}))}),
             kBadExif),
      Failed("a TIFF header cut by the segment's end",
             JpegOf({JfifSegment(), ExifSegment(Bytes{'M', 'M', 0, 42})}), kCannotRead),
  };
}

TEST(JpegReader, FindsTheExifSegment) {
  ExpectEveryCaseFromMemory(&ReadJpegDate, SegmentCases());
}

TEST(JpegReader, ReadsTheTiffStructureInItsSegment) {
  ExpectEveryCaseFromMemory(&ReadJpegDate, TiffCases());
}

TEST(JpegReader, EveryCaseFromAFile) {
  std::vector<ReaderCase> cases = SegmentCases();
  const std::vector<ReaderCase> tiff = TiffCases();
  cases.insert(cases.end(), tiff.begin(), tiff.end());
  ExpectEveryCaseFromFiles(&ReadJpegDate, cases, ".JPG");
}

// An editor's file cut anywhere before the end of IFD0's entries cannot be read; cut later, the
// date is read when the cut leaves all of its text, and the file could no longer be read when
// the cut lies after the entries, before the text's end: what is left of a text ("2008:10:30
// 17:0") is no time to take.
TEST(JpegReader, CutAtEveryByte) {
  const Bytes tiff = Big();
  const Bytes whole = JpegOf({JfifSegment(), XmpSegment(), ExifSegment(tiff)});
  const std::size_t exifEnd = JfifSegment().size() + XmpSegment().size() + 2 + 10 + tiff.size();
  const std::size_t textStart = exifEnd - std::string(kDate).size() - 1;
  const std::size_t entriesEnd = exifEnd - tiff.size() + 8 + 2 + 2 * 12;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "cut to " << size << " bytes");
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const Outcome outcome = ReadFromMemory(&ReadJpegDate, cut);
    if (size >= textStart + std::string(kDate).size()) {
      ExpectOutcome(Ok("", {}, kDate), outcome);
    } else if (size >= entriesEnd) {
      ExpectOutcome(Failed("", {}, kReadFailedLater), outcome);
    } else {
      // Which line depends on where the cut lies: the walk, the header or the IFD.
      EXPECT_FALSE(outcome.found);
      ASSERT_EQ(outcome.lines.size(), 1u);
      EXPECT_EQ(outcome.lines[0], kCannotRead);
      EXPECT_EQ(outcome.text, "");
    }
    if (HasFailure()) return;
  }
}

// A camera's JPEG: one read. An editor's, with its Exif segment anywhere in the first 64 KiB:
// at most two.
TEST(JpegReader, ReadCalls) {
  EXPECT_EQ(ReadsFor(&ReadJpegDate, MakeJpeg()), 1);
  EXPECT_EQ(ReadsFor(&ReadJpegDate, JpegOf({JfifSegment(), ExifSegment(Big())})), 1);
  for (const std::size_t profile : {4000u, 5000u, 20000u, 40000u, 65000u}) {
    SCOPED_TRACE(profile);
    // The date at the far end of a large Exif segment.
    const Bytes tiff = ExifTiff({.bigEndian = true, .ifd0At = 60000});
    const Bytes jpeg = JpegOf({JfifSegment(), IccSegment(profile), ExifSegment(tiff)});
    EXPECT_LE(ReadsFor(&ReadJpegDate, jpeg), 2);
  }
}

}  // namespace
}  // namespace shotdater::test
