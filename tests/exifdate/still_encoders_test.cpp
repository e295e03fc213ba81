// The stills beyond JPEG, HEIF and Canon's raws as other tools see them: exiftool must read the
// same time from our fixtures of each kind as our readers do; and the files of real encoders
// (ImageMagick's TIFF and PNG, cwebp's WebP, libheif's AVIF, cjxl's JPEG XL), their tags written
// by exiftool, must give our readers exiftool's time. Skipped where a tool is not installed, and
// under Windows.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/read_stream.h"
#include "exifdate/exifdate.h"
#include "exifdate/still_readers.h"
#include "support/show_datetime.h"
#include "support/still_fixtures.h"
#include "support/temp_folder.h"
#include "support/tool_output.h"

namespace shotdater::test {
namespace {

#ifndef _WIN32
using Reader = ReadResult (*)(ReadStream&);

// Our reading of the file: its time as the tests show it, or "failed".
std::string OursOf(Reader reader, const std::string& path) {
  const Bytes bytes = ReadAll(path);
  const auto stream = MemoryReadStream(bytes.data(), bytes.size());
  const ReadResult result = reader(*stream);
  if (!result || !result.Time().local) return "failed";
  return Show(*result.Time().local);
}

// exiftool's: the first of the original time, the creation time and IFD0's DateTime, in the
// form of Show.
std::string TheirsOf(const std::string& path) {
  std::string theirs = Output(
      "exiftool -s -s -s -d '%Y-%m-%d %H:%M:%S' -DateTimeOriginal -CreateDate -ModifyDate '" +
      path + "' | head -1");
  if (!theirs.empty()) theirs.pop_back();
  return theirs.substr(0, 19);
}
#endif

constexpr char kShot[] = "2008:10:30 17:03:40";
constexpr char kShown[] = "2008-10-30 17:03:40";

#ifndef _WIN32
Bytes Tiff(bool big) {
  return ExifTiff({.bigEndian = big, .dateTime = "2011:03:11 14:46:18", .original = kShot});
}
#endif

TEST(StillFixtures, ExiftoolReadsTheSameTime) {
#ifdef _WIN32
  GTEST_SKIP() << "exiftool is checked on Linux";
#else
  if (!Installed("exiftool")) GTEST_SKIP() << "exiftool is not installed";
  TempFolder folder;
  const struct {
    const char* file;
    Bytes bytes;
    Reader reader;
    const char* fileType;  // as exiftool names it
  } kFiles[] = {
      {"a.NEF", Join({Tiff(false), ImageData()}), &ReadTiffRawDate, "NEF"},
      {"b.PEF", Join({Tiff(true), ImageData()}), &ReadTiffRawDate, "PEF"},
      {"c.ORF", Join({WithMagic(Tiff(false), 0x4F52), ImageData()}), &ReadTiffRawDate, "ORF"},
      {"d.ORF", Join({WithMagic(Tiff(true), 0x4F52), ImageData()}), &ReadTiffRawDate, "ORF"},
      {"e.RW2", Join({WithMagic(Tiff(false), 0x55), ImageData()}), &ReadTiffRawDate,
       "RAW"},  // exiftool's name for Panasonic's raws without its maker notes
      {"f.RAF", MakeRaf(JpegOf({ExifSegment(Tiff(true))})), &ReadRafDate, "RAF"},
      {"g.CRW", MakeCrw(), &ReadCrwDate, "CRW"},
      {"h.MRW", MakeMrw(Tiff(true)), &ReadMrwDate, "MRW"},
      {"i.tif", Join({Tiff(false), ImageData()}), &ReadTiffImageDate, "TIFF"},
      {"j.png", PngOf({PngChunk("eXIf", Tiff(true))}), &ReadPngDate, "PNG"},
      {"k.png", PngOf({RawProfileChunk(Tiff(false), true)}), &ReadPngDate, "PNG"},
      {"l.png", PngOf({RawProfileChunk(Tiff(true), false)}), &ReadPngDate, "PNG"},
      {"m.webp", WebpOf({WebpChunk("EXIF", Tiff(false))}), &ReadWebpDate, "Extended WEBP"},
      {"n.jxl", JxlOf({JxlExifBox(Tiff(true))}), &ReadJxlDate, "JXL"},
  };
  for (const auto& c : kFiles) {
    SCOPED_TRACE(c.file);
    const std::string path = folder.Write(c.file, c.bytes);
    EXPECT_EQ(Output("exiftool -s -s -s -FileType '" + path + "'"), c.fileType + std::string("\n"));
    EXPECT_EQ(TheirsOf(path), kShown);
    EXPECT_EQ(OursOf(c.reader, path), kShown);
  }
#endif
}

// The encoders write the image; exiftool adds the times, as an editor or a phone would.
TEST(StillFixtures, FilesOfRealEncoders) {
#ifdef _WIN32
  GTEST_SKIP() << "the encoders are run on Linux";
#else
  for (const char* tool : {"exiftool", "convert", "cwebp", "heif-enc", "cjxl"}) {
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempFolder folder;
  const std::string dir = folder.Path() + "/";
  ASSERT_EQ(Output("cd '" + dir + "' && convert -size 64x64 xc:gray plain.png && " +
                   "convert -size 16x16 xc:gray plain.tif && " +
                   "convert -size 16x16 xc:gray -define tiff:endian=msb plain-mm.tif && " +
                   "cwebp -quiet plain.png -o plain.webp && " +
                   "heif-enc -A -q 50 -o plain.avif plain.png >/dev/null 2>&1 && " +
                   "heif-enc -q 50 -o plain.heic plain.png >/dev/null 2>&1 && " +
                   "convert -size 16x16 xc:gray plain.jpg && " +
                   "cjxl plain.png plain.jxl >/dev/null 2>&1 && echo made"),
            "made\n");
  const std::string both =
      "-ModifyDate='2011:03:11 14:46:18' -DateTimeOriginal='2008:10:30 17:03:40'";
  const struct {
    const char* source;
    const char* file;
    std::string tags;
    Reader reader;
  } kFiles[] = {
      {"plain.tif", "a.tif", both, &ReadTiffImageDate},
      {"plain-mm.tif", "b.tif", both, &ReadTiffImageDate},
      {"plain.png", "c.png", both, &ReadPngDate},
      {"plain.png", "d.png", "-XMP:CreateDate='2008:10:30 17:03:40'", &ReadPngDate},
      {"plain.webp", "e.webp", "-ExifByteOrder=MM " + both, &ReadWebpDate},
      {"plain.webp", "f.webp", "-XMP:DateTimeOriginal='2008:10:30 17:03:40'", &ReadWebpDate},
      {"plain.avif", "g.avif", both, &ReadHeifDate},
      {"plain.jxl", "h.jxl", both, &ReadJxlDate},
      // XMP alone, as some editors and phones keep the time.
      {"plain.jpg", "i.jpg", "-XMP:DateTimeOriginal='2008:10:30 17:03:40'", &ReadJpegDate},
      {"plain.tif", "j.tif", "-XMP:CreateDate='2008:10:30 17:03:40'", &ReadTiffImageDate},
      {"plain.heic", "k.heic", "-all= -XMP:CreateDate='2008:10:30 17:03:40'", &ReadHeifDate},
      {"plain.avif", "l.avif", "-all= -XMP:CreateDate='2008:10:30 17:03:40'", &ReadHeifDate},
      {"plain.jxl", "m.jxl", "-XMP:CreateDate='2008:10:30 17:03:40'", &ReadJxlDate},
  };
  for (const auto& c : kFiles) {
    SCOPED_TRACE(c.file);
    const std::string path = dir + c.file;
    // -m: exiftool wraps cjxl's bare codestream in the container before it adds the Exif box.
    ASSERT_TRUE(TaggedCopy(dir + c.source, path, c.tags, "-m"));
    EXPECT_EQ(TheirsOf(path), kShown);
    EXPECT_EQ(OursOf(c.reader, path), kShown);
  }
#endif
}

}  // namespace
}  // namespace shotdater::test
