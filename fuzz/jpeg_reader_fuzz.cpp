// ReadJpegDate over any bytes.

#include <string_view>

#include "reader_fuzz.h"
#include "support/exif_fixtures.h"
#include "support/photo_fixtures.h"

namespace {

using shotdater::fuzz::Seed;
using shotdater::test::LeWriter;

std::vector<Seed> Seeds() {
  using namespace std::string_view_literals;
  // The second date stops after the month, which seeds the path for a text that is no full date.
  std::vector<Seed> seeds = {shotdater::test::MakeJpeg(), shotdater::test::MakeJpeg("2008:10")};

  Seed motorola = shotdater::test::MakeJpeg();
  // SOI, marker and length take two bytes each and "Exif\0\0" six, so the TIFF byte-order mark
  // stands at 12. Only the mark changes; the numbers after it stay as MakeJpeg wrote them.
  motorola[12] = motorola[13] = 'M';
  seeds.push_back(motorola);

  LeWriter three;  // the date entry after two others
  three.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE1).U16(0).Text("Exif\0\0"sv).Text("II").U16(42).U32(8);
  // Offsets count from "II": 8 header bytes, 2 for the count, 3 * 12 for the entries and 4 for the
  // next-directory link put the first text at 50. Two texts of 6 bytes follow, so the date starts
  // at 62.
  three.U16(3).Entry(0x010F, 2, 6, 50).Entry(0x0110, 2, 6, 56).Entry(0x0132, 2, 20, 62);
  three.U32(0).Text("Canon\0EOS 5\0"sv).Text("2008:10:30 17:03:40\0"sv);
  seeds.push_back(three.Bytes());

  LeWriter jfif;  // a JFIF APP0 segment first
  // JPEG lengths are big-endian, so 16 goes out as two single bytes; it counts itself and all that
  // follows. The writer's little-endian 0x0100 comes out as 00 01, a density of 1.
  jfif.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE0).U8(0).U8(16).Text("JFIF\0"sv).U8(1).U8(1).U8(0);
  jfif.U16(0x0100).U16(0x0100).U8(0).U8(0);
  seeds.push_back(jfif.Bytes());

  // Editors' and phones' files: the Exif segment after others, big-endian, the original time.
  using namespace shotdater::test;
  seeds.push_back(JpegOf({JfifSegment(), ExifSegment(ExifTiff({.bigEndian = true}))}));
  seeds.push_back(JpegOf({XmpSegment(), IccSegment(200),
                          ExifSegment(ExifTiff({.ifd0At = 20,
                                                .dateTime = "0000:00:00 00:00:00",
                                                .original = "2008:10:30 17:03:40"}))}));
  // The leading bytes are a fill byte and a restart marker, which has no length field to skip by.
  seeds.push_back(JpegOf(
      {Bytes{0xFF, 0xFF, 0xD0}, JfifSegment(),
       ExifSegment(ExifTiff(
           {.bigEndian = true, .dateTime = std::nullopt, .original = "2008:10:30 17:03:40"}))}));
  return seeds;
}

const shotdater::fuzz::FailureLines kLines = {
    "×ファイルが読めません",   "×JPEGではありません",       "×Exif情報がありません",
    "×Exif情報がおかしいです", "×日付情報が見つかりません", "×ファイルが読めなくなりました",
};

}  // namespace

SHOTDATER_READER_FUZZ_TARGET(shotdater::ReadJpegDate, kLines, Seeds)
