// ReadCr3Date over any bytes.

#include "reader_fuzz.h"
#include "support/cr3_fixtures.h"

namespace {

using namespace shotdater::test;

std::vector<shotdater::fuzz::Seed> Seeds() {
  // The variants lead the reader through the other byte order, 64-bit box sizes, which make a box
  // header 8 bytes longer, and a last box that runs to the end of the file.
  return {
      MakeCr3(),
      MakeCr3({.bigEndian = true, .sizes = SizeForm::k64}),
      MakeCr3({.thumbnailBeforeCmt1 = 500, .lastBoxToEnd = true}),
      MakeCr3({.cmt1 = Cmt1Tiff(false, "", false)}),
      // The fewest boxes, so that mutations reach every header often.
      Join({Box("ftyp", Bytes{'c', 'r', 'x', ' '}),
            Box("moov", Box("uuid", Box("CMT1", Cmt1Tiff(true)), SizeForm::k32, &kCanonUuid))}),
  };
}

// The same five texts, in the same order, as the CR2 target's list.
const shotdater::fuzz::FailureLines kLines = {
    "×ファイルが読めません",    "×RAWデータではありません",      "×Exif情報がおかしいです",
    "日付情報が見つかりません", "×ファイルが読めなくなりました",
};

}  // namespace

SHOTDATER_READER_FUZZ_TARGET(shotdater::ReadCr3Date, kLines, Seeds)
