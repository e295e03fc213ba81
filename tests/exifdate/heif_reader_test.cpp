// The HEIF reader: the item tables in each of their versions and field sizes, the Exif item in
// mdat or idat, before or after the image, with or without "Exif\0\0" before its TIFF header;
// files that are no HEIF; every malformed size and place; a cut at every byte; the read calls.
// The same table runs over memory and over real files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/photo_work.h"
#include "reader_cases.h"
#include "support/cr3_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"

namespace shotdater::test {
namespace {

using Place = HeifLayout::Place;
using Prefix = HeifLayout::Prefix;

// Where a box of the type begins in the bytes (the first one), for patching.
std::size_t Find(const Bytes& bytes, std::string_view type) {
  for (std::size_t i = 4; i + 4 <= bytes.size(); ++i) {
    if (std::equal(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i)))
      return i - 4;
  }
  ADD_FAILURE() << "no " << type;
  return 0;
}

Bytes PatchedU32(Bytes bytes, std::size_t at, std::uint32_t value) {
  const Bytes field = OrderWriter(true).U32(value).Bytes();
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// The Exif item's own offset points past the item.
Bytes OffsetPastItem() {
  HeifParts parts = MakeHeifParts();
  const std::size_t exifSize = ExifItemData({}).size();
  parts.media = PatchedU32(parts.media, parts.media.size() - exifSize, 0x10000);
  return parts.Whole();
}

std::vector<ReaderCase> LayoutCases() {
  HeifParts toEnd = MakeHeifParts();
  toEnd.media = PatchedU32(toEnd.media, 0, 0);  // mdat runs to the end of the file
  return {
      Ok("a phone's HEIC, MM", MakeHeif()),
      Ok("II", MakeHeif({.tiff = ExifTiff()})),
      Ok("major brand mif1", MakeHeif({.majorBrand = "mif1", .compatible = {"heic"}})),
      Ok("a camera's HIF: major brand heix", MakeHeif({.majorBrand = "heix", .compatible = {}})),
      Ok("the brand only among the compatible ones",
         MakeHeif({.majorBrand = "isom", .compatible = {"iso8", "msf1"}})),
      Ok("infe version 3", MakeHeif({.infeVersion = 3})),
      Ok("iinf version 1", MakeHeif({.iinfVersion = 1})),
      Ok("iloc version 0", MakeHeif({.ilocVersion = 0})),
      Ok("iloc version 2", MakeHeif({.infeVersion = 3, .ilocVersion = 2})),
      Ok("8-byte offsets and lengths", MakeHeif({.offsetSize = 8, .lengthSize = 8})),
      Ok("4-byte base offsets", MakeHeif({.offsetSize = 0, .baseOffsetSize = 4})),
      Ok("8-byte base offsets", MakeHeif({.baseOffsetSize = 8})),
      Ok("4-byte extent indexes", MakeHeif({.indexSize = 4})),
      Ok("8-byte extent indexes, version 2", MakeHeif({.ilocVersion = 2, .indexSize = 8})),
      Ok("no lengths: to the end of the file", MakeHeif({.lengthSize = 0})),
      Ok("Exif before the image", MakeHeif({.exifPlace = Place::kBeforeImage})),
      Ok("Exif in idat", MakeHeif({.exifPlace = Place::kItemData})),
      Ok("Exif in idat, no lengths", MakeHeif({.lengthSize = 0, .exifPlace = Place::kItemData})),
      Ok("Exif\\0\\0 with offset 0", MakeHeif({.prefix = Prefix::kIdentifier})),
      Ok("the TIFF header right after the offset", MakeHeif({.prefix = Prefix::kNone})),
      Ok("IFD0 away from the header",
         MakeHeif({.tiff = ExifTiff({.bigEndian = true, .ifd0At = 99})})),
      Ok("only the original time",
         MakeHeif(
             {.tiff = ExifTiff({.dateTime = std::nullopt, .original = "2008:10:30 17:03:40"})})),
      Ok("mdat to the end of the file", toEnd.Whole()),
      Failed("no DateTime", MakeHeif({.tiff = ExifTiff({.dateTime = std::nullopt})}), kNoDateJpeg),
  };
}

std::vector<ReaderCase> NotHeifCases() {
  HeifParts withoutMeta = MakeHeifParts();
  Bytes unmarked = ExifTiff();
  unmarked[0] = 'X';
  unmarked[1] = 'Y';
  unmarked[2] = 0;
  unmarked[3] = 42;
  withoutMeta.meta = Box("free", Bytes(40, 0));
  return {
      Failed("a JPEG", MakeJpeg(), kNotHeif),
      Failed("a CR2", MakeCr2(), kNotHeif),
      Failed("a CR3", MakeCr3(), kNotHeif),
      Failed("an MP4", MakeHeif({.majorBrand = "isom", .compatible = {"mp41", "avc1"}}), kNotHeif),
      Failed("ftyp without a brand", Join({Box("ftyp", Bytes{'h', 'e'}), MakeHeifParts().meta}),
             kNotHeif),
      Failed("only ftyp", MakeHeifParts().fileType, kNoExif),
      Failed("no meta box", withoutMeta.Whole(), kNoExif),
      Failed("a TIFF header neither II nor MM", MakeHeif({.tiff = unmarked}), kBadExif),
      Failed("a TIFF header cut by the item's end", MakeHeif({.tiff = Bytes{'M', 'M'}}),
             kCannotRead),
  };
}

// Every item table broken in turn.
std::vector<ReaderCase> ItemCases() {
  const HeifParts parts = MakeHeifParts();
  const Bytes& meta = parts.meta;
  const std::size_t iinf = Find(meta, "iinf");
  const std::size_t iloc = Find(meta, "iloc");
  // iinf's entries follow its version, flags and 16-bit count; the image's entry, 21 bytes, first.
  const std::size_t exifInfe = iinf + 14 + 21;
  // iloc's content: version and flags, the sizes, the count, then item 1 (id, method, reference,
  // extent count, offset, length: 16 bytes), then item 2.
  const std::size_t sizes = iloc + 12;
  const std::size_t item2 = sizes + 4 + 16;
  struct Patch {
    std::size_t at;
    std::vector<std::uint8_t> bytes;
  };
  const auto patched = [&](std::initializer_list<Patch> patches) {
    HeifParts p = parts;
    for (const Patch& patch : patches) {
      std::size_t at = patch.at;
      for (std::uint8_t b : patch.bytes) p.meta.at(at++) = b;
    }
    return p.Whole();
  };
  const auto sized = [&](std::size_t box, std::uint32_t size) {
    HeifParts p = parts;
    p.meta = PatchedU32(p.meta, box, size);
    return p.Whole();
  };
  HeifParts infeV1 = parts;
  infeV1.meta.at(exifInfe + 8) = 1;
  const std::uint32_t fileSize = static_cast<std::uint32_t>(parts.Whole().size());

  return {
      Failed("no Exif item", patched({{exifInfe + 16, {'m', 'i', 'm', 'e'}}}), kNoExif),
      Failed("the Exif entry of version 1", infeV1.Whole(), kNoExif),
      Failed("the Exif item not in iloc", patched({{item2, {0, 9}}}), kNoExif),
      Failed("iloc version 3", patched({{iloc + 8, {3}}}), kNoExif),
      Failed("offsets of 2 bytes", patched({{sizes, {0x24}}}), kNotHeif),
      Failed("construction method 2", patched({{item2 + 2, {0, 2}}}), kNoExif),
      Failed("data in another file", patched({{item2 + 4, {0, 1}}}), kNoExif),
      Failed("no extents", patched({{item2 + 6, {0, 0}}}), kNoExif),
      Failed("the Exif item past the file",
             Join({parts.fileType, PatchedU32(meta, item2 + 8, fileSize), parts.media}),
             kCannotRead),
      // Read as far as the file goes: its date lies inside.
      Ok("the Exif item longer than the file",
         Join({parts.fileType, PatchedU32(meta, item2 + 12, fileSize), parts.media})),
      Failed("the Exif item's offset past the item", OffsetPastItem(), kNoExif),
      Failed("meta past the file", sized(0, static_cast<std::uint32_t>(meta.size() + 10000)),
             kCannotRead),
      Failed("meta too short for its version", Join({parts.fileType, Box("meta", Bytes{0, 0})}),
             kNotHeif),
      Failed("iinf past meta", sized(iinf, static_cast<std::uint32_t>(meta.size())), kNotHeif),
      Failed("an infe past iinf", sized(exifInfe, 1000), kNotHeif),
      Failed("an infe of size 4", sized(exifInfe, 4), kNotHeif),
      // Entries are read while their box holds them, whatever the count says.
      Ok("iinf's count larger than its entries", patched({{iinf + 12, {0xFF, 0xFF}}})),
      Failed("iinf's count larger than its entries, no Exif item",
             patched({{iinf + 12, {0xFF, 0xFF}}, {exifInfe + 16, {'m', 'i', 'm', 'e'}}}), kNoExif),
      Ok("iloc's count larger than its items", patched({{sizes + 2, {0xFF, 0xFF}}})),
      Failed("iloc's count larger than its items, the Exif item not there",
             patched({{sizes + 2, {0xFF, 0xFF}}, {item2, {0, 9}}}), kNotHeif),
      Failed("iloc's entries cut by its end", sized(iloc, 12 + 4 + 16 + 8), kNotHeif),
  };
}

std::vector<ReaderCase> IdatCases() {
  const HeifLayout layout{.exifPlace = Place::kItemData};
  HeifParts parts = MakeHeifParts(layout);
  const std::size_t idat = Find(parts.meta, "idat");
  const std::size_t item2 = Find(parts.meta, "iloc") + 12 + 4 + 16;
  HeifParts past = parts;
  past.meta = PatchedU32(past.meta, item2 + 8, 1);  // one byte in: the length reaches past idat
  HeifParts noIdat = parts;
  noIdat.meta.at(idat + 4) = 'x';
  return {
      Failed("the Exif item past idat's end", past.Whole(), kNotHeif),
      Failed("no idat", noIdat.Whole(), kNoExif),
  };
}

std::vector<ReaderCase> AllHeifCases() {
  std::vector<ReaderCase> all;
  for (auto part : {LayoutCases(), NotHeifCases(), ItemCases(), IdatCases()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(HeifReader, EveryCaseFromMemory) {
  ExpectEveryCaseFromMemory(&ReadHeifDate, AllHeifCases());
}

TEST(HeifReader, EveryCaseFromAFile) {
  ExpectEveryCaseFromFiles(&ReadHeifDate, AllHeifCases(), ".HEIC");
}

TEST(HeifReader, NoStreamIsTheFailedOpen) {
  const ReadResult result = ReadPhoto(nullptr, &ReadHeifDate);
  ASSERT_FALSE(result);
  EXPECT_EQ(MessageText(result.Failure()), kCannotOpen);
}

// The Exif item lies at the file's end: a file cut anywhere has lost some of it, which iloc
// promises, and what is left of the item is read as far as it goes: only the date's zero byte
// lost, the date is read. Cut right after ftyp, the file is a whole file without meta.
TEST(HeifReader, CutAtEveryByte) {
  for (const HeifLayout& layout :
       {HeifLayout{}, HeifLayout{.ilocVersion = 2, .offsetSize = 8, .lengthSize = 8}}) {
    const HeifParts parts = MakeHeifParts(layout);
    const Bytes whole = parts.Whole();
    // The item's TIFF structure ends the file with IFD0's next-IFD offset and its texts: the
    // maker's and the date.
    const std::size_t kTexts = 4 + std::string("Camera").size() + 1 + std::string(kDate).size() + 1;
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(testing::Message() << "cut to " << size << " bytes");
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const ReaderCase expected = size == parts.fileType.size() ? Failed("", {}, kNoExif)
                                  : size + 1 == whole.size()    ? Ok("", {})
                                  : size + kTexts >= whole.size()
                                      ? Failed("", {}, kReadFailedLater)  // the entries read
                                      : Failed("", {}, kCannotRead);
      ExpectOutcome(expected, ReadFromMemory(&ReadHeifDate, cut));
      if (HasFailure()) return;
    }
    ExpectOutcome(Ok("", {}), ReadFromMemory(&ReadHeifDate, whole));
  }
}

// A phone's HEIC: its boxes in the first block, the Exif item in a second. At most three reads
// wherever the item lies.
TEST(HeifReader, ReadCalls) {
  EXPECT_EQ(ReadsFor(&ReadHeifDate, MakeHeif()), 1);
  EXPECT_LE(ReadsFor(&ReadHeifDate, MakeHeif({.imageSize = 3 << 20})), 2);
  EXPECT_LE(
      ReadsFor(&ReadHeifDate, MakeHeif({.exifPlace = Place::kBeforeImage, .imageSize = 3 << 20})),
      2);
  EXPECT_LE(
      ReadsFor(&ReadHeifDate, MakeHeif({.tiff = ExifTiff({.bigEndian = true, .ifd0At = 60000}),
                                        .imageSize = 1 << 20})),
      3);
}

}  // namespace
}  // namespace shotdater::test
