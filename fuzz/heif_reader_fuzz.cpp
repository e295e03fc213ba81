// ReadHeifDate over any bytes.

#include "reader_fuzz.h"
#include "support/heif_fixtures.h"

namespace {

using namespace shotdater::test;
using Place = HeifLayout::Place;

// The layouts are not every combination of options: the third joins 8-byte offsets and lengths
// with Exif before the image, the fourth joins iloc version 0 with a base offset, item data and no
// prefix. Mutations have to reach the mixtures in between.
std::vector<shotdater::fuzz::Seed> Seeds() {
  return {
      MakeHeif(),
      MakeHeif({.tiff = ExifTiff({.dateTime = std::nullopt, .original = "2008:10:30 17:03:40"})}),
      MakeHeif({.infeVersion = 3,
                .iinfVersion = 1,
                .ilocVersion = 2,
                .offsetSize = 8,
                .lengthSize = 8,
                .indexSize = 4,
                .exifPlace = Place::kBeforeImage}),
      MakeHeif({.ilocVersion = 0,
                .baseOffsetSize = 4,
                .exifPlace = Place::kItemData,
                .prefix = HeifLayout::Prefix::kNone}),
      // Little image data, so that mutations reach the item tables and the TIFF structure often.
      MakeHeif({.lengthSize = 0, .tiff = ExifTiff(), .imageSize = 4}),
  };
}

// FuzzReader looks up the failure's text here, so each entry must match what MessageText returns
// byte for byte.
const shotdater::fuzz::FailureLines kLines = {
    "×ファイルが読めません",   "×HEIFではありません",       "×Exif情報がありません",
    "×Exif情報がおかしいです", "×日付情報が見つかりません", "×ファイルが読めなくなりました",
};

}  // namespace

SHOTDATER_READER_FUZZ_TARGET(shotdater::ReadHeifDate, kLines, Seeds)
