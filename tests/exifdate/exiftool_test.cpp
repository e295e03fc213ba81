// The fixtures are the real structure, not only what our readers expect: exiftool, which reads
// the cameras' and phones' files, must take them for files of their kind and read the same time
// from them. And files made by real encoders (ImageMagick's JPEG, libheif's HEIF) with their
// tags written by exiftool must give our readers exiftool's time. Skipped where a tool is not
// installed, and under Windows.

#include <gtest/gtest.h>

#include <string>

#include "reader_cases.h"
#include "support/cr3_fixtures.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/tool_output.h"

namespace shotdater::test {
namespace {

#ifndef _WIN32
// The file type and the times as exiftool reads them: -s -s -s gives the values alone, one a
// line, in the order asked: IFD0's DateTime ("ModifyDate" to exiftool), then the original time,
// which is the one taken where it is there.
std::string ExiftoolTime(const std::string& path) {
  return Output("exiftool -s -s -s -FileType -IFD0:ModifyDate -DateTimeOriginal '" + path +
                "' 2>&1");
}
#endif

constexpr char kShot[] = "2008:10:30 17:03:40";
constexpr char kOther[] = "2011:03:11 14:46:18";

TEST(Fixtures, ExiftoolReadsTheSameTime) {
#ifdef _WIN32
  GTEST_SKIP() << "exiftool is checked on Linux";
#else
  if (!Installed("exiftool")) GTEST_SKIP() << "exiftool is not installed";
  TempFolder folder;
  const struct {
    const char* name;
    const char* file;
    Bytes bytes;
    ReaderFunction reader;
    std::string exiftool;  // what exiftool prints
  } kFiles[] = {
      {"CR3 II", "IMG_0001.CR3", MakeCr3(), &ReadCr3Date, "CR3\n2008:10:30 17:03:40\n"},
      {"CR3 MM", "IMG_0002.CR3", MakeCr3({.bigEndian = true}), &ReadCr3Date,
       "CR3\n2008:10:30 17:03:40\n"},
      {"CR3, 64-bit sizes", "IMG_0003.CR3", MakeCr3({.sizes = SizeForm::k64}), &ReadCr3Date,
       "CR3\n2008:10:30 17:03:40\n"},
      {"CR3, thumbnail before CMT1", "IMG_0004.CR3", MakeCr3({.thumbnailBeforeCmt1 = 6000}),
       &ReadCr3Date, "CR3\n2008:10:30 17:03:40\n"},
      {"JPEG, JFIF then Exif MM", "a.jpg",
       JpegOf({JfifSegment(), ExifSegment(ExifTiff({.bigEndian = true}))}), &ReadJpegDate,
       "JPEG\n2008:10:30 17:03:40\n"},
      {"JPEG, XMP and a profile, then Exif II, IFD0 away", "b.jpg",
       JpegOf({XmpSegment(), IccSegment(), ExifSegment(ExifTiff({.ifd0At = 40}))}), &ReadJpegDate,
       "JPEG\n2008:10:30 17:03:40\n"},
      {"JPEG, the original time alone", "c.jpg",
       JpegOf({JfifSegment(),
               ExifSegment(
                   ExifTiff({.bigEndian = true, .dateTime = std::nullopt, .original = kShot}))}),
       &ReadJpegDate, "JPEG\n2008:10:30 17:03:40\n"},
      {"HEIC, a phone's layout", "d.heic", MakeHeif(), &ReadHeifDate,
       "HEIC\n2008:10:30 17:03:40\n"},
      // A camera's HIF. (exiftool reads no Exif item kept in idat: that form is checked by our
      // own tests alone.)
      {"HIF, iloc 2 with 8-byte fields, Exif before the image, II", "e.hif",
       MakeHeif({.majorBrand = "heix",
                 .infeVersion = 3,
                 .ilocVersion = 2,
                 .offsetSize = 8,
                 .lengthSize = 8,
                 .exifPlace = HeifLayout::Place::kBeforeImage,
                 .tiff = ExifTiff()}),
       &ReadHeifDate, "HEIF\n2008:10:30 17:03:40\n"},
      {"HEIC, both times", "f.heic",
       MakeHeif({.tiff = ExifTiff({.bigEndian = true, .dateTime = kOther, .original = kShot})}),
       &ReadHeifDate, "HEIC\n2011:03:11 14:46:18\n2008:10:30 17:03:40\n"},
  };
  for (const auto& c : kFiles) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.file, c.bytes);
    EXPECT_EQ(ExiftoolTime(path), c.exiftool);
    const Outcome ours = ReadFromPath(c.reader, path);
    EXPECT_TRUE(ours.found);
    std::string text = kShot;
    text[4] = text[7] = '/';
    EXPECT_EQ(ours.text, text);
  }
#endif
}

// ImageMagick writes a JFIF JPEG, libheif a HEIF file; exiftool adds the times, in each byte
// order, as an editor or a phone would.
TEST(Fixtures, FilesOfRealEncoders) {
#ifdef _WIN32
  GTEST_SKIP() << "the encoders are run on Linux";
#else
  for (const char* tool : {"exiftool", "convert", "heif-enc"}) {
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempFolder folder;
  const std::string dir = folder.Path() + "/";
  ASSERT_EQ(Output("cd '" + dir + "' && convert -size 16x16 xc:gray plain.jpg && " +
                   "convert -size 64x64 xc:gray plain.png && " +
                   "heif-enc -q 50 -o plain.heic plain.png >/dev/null 2>&1 && echo made"),
            "made\n");
  const struct {
    const char* name;
    const char* source;
    const char* file;
    std::string tags;
    ReaderFunction reader;
    const char* text;
  } kFiles[] = {
      {"JPEG, MM, the original time alone", "plain.jpg", "a.jpg",
       "-ExifByteOrder=MM -DateTimeOriginal='2008:10:30 17:03:40'", &ReadJpegDate,
       "2008/10/30 17:03:40"},
      {"JPEG, II, both times", "plain.jpg", "b.jpg",
       "-ExifByteOrder=II -ModifyDate='2011:03:11 14:46:18' "
       "-DateTimeOriginal='2008:10:30 17:03:40'",
       &ReadJpegDate, "2008/10/30 17:03:40"},
      {"JPEG, MM, a DateTime of zeros", "plain.jpg", "c.jpg",
       "-ExifByteOrder=MM '-ModifyDate#=0000:00:00 00:00:00' "
       "-DateTimeOriginal='2008:10:30 17:03:40'",
       &ReadJpegDate, "2008/10/30 17:03:40"},
      {"HEIC, the original time alone", "plain.heic", "d.heic",
       "-DateTimeOriginal='2008:10:30 17:03:40'", &ReadHeifDate, "2008/10/30 17:03:40"},
      {"HEIC, both times", "plain.heic", "e.heic",
       "-ModifyDate='2011:03:11 14:46:18' -DateTimeOriginal='2008:10:30 17:03:40'", &ReadHeifDate,
       "2008/10/30 17:03:40"},
  };
  for (const auto& c : kFiles) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + c.file;
    ASSERT_TRUE(TaggedCopy(dir + c.source, path, c.tags));
    // exiftool's own reading, the original time first, a time of zeros passed over: the time
    // it takes is ours.
    std::string theirs = Output("exiftool -s -s -s -DateTimeOriginal -IFD0:ModifyDate '" + path +
                                "' | grep -v '^0000' | head -1");
    if (!theirs.empty()) theirs.pop_back();
    if (theirs.size() > 7) theirs[4] = theirs[7] = '/';
    const Outcome ours = ReadFromPath(c.reader, path);
    EXPECT_TRUE(ours.found);
    EXPECT_EQ(ours.text, c.text);
    EXPECT_EQ(ours.text, theirs);
    EXPECT_EQ(Output("exiftool -s -s -s -FileType '" + path + "'"),
              c.reader == &ReadJpegDate ? "JPEG\n" : "HEIC\n");
  }
#endif
}

}  // namespace
}  // namespace shotdater::test
