// ReadCr2Date over any bytes.

#include <string_view>

#include "reader_fuzz.h"
#include "support/photo_fixtures.h"

namespace {

using shotdater::fuzz::Seed;
using shotdater::test::LeWriter;

std::vector<Seed> Seeds() {
  using namespace std::string_view_literals;
  std::vector<Seed> seeds = {shotdater::test::MakeCr2(), shotdater::test::MakeCr2("2008:10")};

  LeWriter three;  // the date entry after two others, as a camera writes IFD0
  three.Text("II").U16(42).U32(16).Text("CR").U8(2).U8(0).U32(0);
  // The header takes 16 bytes, the entry count 2, three entries 36 and the next-IFD link 4, so the
  // values start at 58: six bytes each for the two names, then the date at 70. Another entry would
  // move all three offsets by 12.
  three.U16(3).Entry(0x010F, 2, 6, 58).Entry(0x0110, 2, 6, 64).Entry(0x0132, 2, 20, 70);
  three.U32(0).Text("Canon\0EOS 5\0"sv).Text("2008:10:30 17:03:40\0"sv);
  seeds.push_back(three.Bytes());

  // No CR mark follows this header, and the date lies at 8 + 2 + 12 + 4 = 26.
  LeWriter tiff;  // a plain TIFF file
  tiff.Text("II").U16(42).U32(8).U16(1).Entry(0x0132, 2, 20, 26).U32(0);
  tiff.Text("2008:10:30 17:03:40\0"sv);
  seeds.push_back(tiff.Bytes());
  return seeds;
}

const shotdater::fuzz::FailureLines kLines = {
    "×ファイルが読めません",    "×RAWデータではありません",      "×Exif情報がおかしいです",
    "日付情報が見つかりません", "×ファイルが読めなくなりました",
};

}  // namespace

SHOTDATER_READER_FUZZ_TARGET(shotdater::ReadCr2Date, kLines, Seeds)
