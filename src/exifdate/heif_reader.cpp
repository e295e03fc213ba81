// The HEIF reader (HEIC from phones, HIF from cameras): ISO base media boxes, as CR3. The
// top-level "meta" box lists the file's items in "iinf" and where their data lies in "iloc"; the
// item of type "Exif" holds a TIFF structure after an offset of its own, read as the JPEG
// reader reads the one in its Exif segment.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/detail/iso_box.h"
#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/exifdate.h"
#include "platform/read_stream.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

// Brands under which a file holds HEIF images: still images, sequences, and the HEVC kinds.
constexpr std::array<std::array<char, 4>, 10> kHeifBrands = {{
    {'h', 'e', 'i', 'c'},
    {'h', 'e', 'i', 'x'},
    {'h', 'e', 'i', 'm'},
    {'h', 'e', 'i', 's'},
    {'h', 'e', 'v', 'c'},
    {'h', 'e', 'v', 'x'},
    {'h', 'e', 'v', 'm'},
    {'h', 'e', 'v', 's'},
    {'m', 'i', 'f', '1'},
    {'m', 's', 'f', '1'},
}};
// A phone's grid image has a few dozen items; the lists are looked through this far, so that
// a damaged count is not followed through a whole file.
constexpr std::uint32_t kMaxItems = 4096;
constexpr std::uint32_t kMaxBrands = 64;
constexpr std::uint8_t kExifIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};

bool IsHeifBrand(const std::array<char, 4>& brand) {
  for (const auto& heif : kHeifBrands)
    if (brand == heif) return true;
  return false;
}

// How a search ended, each with its line.
enum class Step { kFound, kCut, kNotHeif, kNoExif };

Step StepOf(BoxResult result, Step notFound) {
  switch (result) {
    case BoxResult::kFound:
      return Step::kFound;
    case BoxResult::kCut:
      return Step::kCut;
    case BoxResult::kMalformed:
      return Step::kNotHeif;
    case BoxResult::kNotFound:
      break;
  }
  return notFound;
}

// The first box must be "ftyp" with a HEIF brand, major or compatible. As in the CR3 reader, its
// type is looked at before its size.
Step FindFileType(ReadStream& stream, const BoxSpan& file, Box& fileType) {
  std::array<std::uint8_t, 8> start;
  if (!stream.Seek(0) || !stream.ReadRecord(start.data(), start.size())) return Step::kCut;
  if (std::memcmp(start.data() + 4, "ftyp", 4) != 0) return Step::kNotHeif;
  if (const BoxResult r = ReadBoxHeader(stream, 0, file, fileType); r != BoxResult::kFound)
    return StepOf(r, Step::kNotHeif);
  BoxFields fields(stream, fileType);
  bool heif = IsHeifBrand(fields.Type());
  fields.Skip(4);  // minor version
  for (std::uint32_t i = 0; !heif && i < kMaxBrands && !fields.AtEnd(); ++i)
    heif = IsHeifBrand(fields.Type());
  if (fields.Result() != BoxResult::kFound) return StepOf(fields.Result(), Step::kNotHeif);
  return heif ? Step::kFound : Step::kNotHeif;
}

// The ID of the first item of type "Exif" in "iinf": its entries are "infe" boxes, of which
// versions 2 and 3 name the item's type.
Step FindExifItem(ReadStream& stream, Box itemInfo, std::uint32_t& itemId) {
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, itemInfo, version); r != BoxResult::kFound)
    return StepOf(r, Step::kNoExif);
  BoxFields list(stream, itemInfo);
  const std::uint32_t count = version == 0 ? list.U16() : list.U32();
  if (list.Result() != BoxResult::kFound) return StepOf(list.Result(), Step::kNoExif);

  std::int64_t at = list.Position();
  for (std::uint32_t i = 0; i < count && i < kMaxItems && at < itemInfo.end; ++i) {
    Box entry;
    if (const BoxResult r = ReadBoxHeader(stream, at, {at, itemInfo.end}, entry);
        r != BoxResult::kFound)
      return StepOf(r, Step::kNoExif);
    at = entry.end;
    std::uint8_t entryVersion = 0;
    if (std::memcmp(entry.type.data(), "infe", 4) != 0) continue;
    if (const BoxResult r = ReadFullBox(stream, entry, entryVersion); r != BoxResult::kFound)
      return StepOf(r, Step::kNoExif);
    if (entryVersion < 2) continue;
    BoxFields fields(stream, entry);
    const std::uint32_t id = entryVersion == 2 ? fields.U16() : fields.U32();
    fields.Skip(2);  // protection index
    const std::array<char, 4> type = fields.Type();
    if (fields.Result() != BoxResult::kFound) return StepOf(fields.Result(), Step::kNoExif);
    if (std::memcmp(type.data(), "Exif", 4) == 0) {
      itemId = id;
      return Step::kFound;
    }
  }
  return Step::kNoExif;
}

// Where an item's data begins and how long it is, as "iloc" gives it: construction method 0
// counts from the start of the file, 1 from the start of "idat"'s content. Only the item's
// first extent is taken: it holds the TIFF header and the IFDs in every file seen.
struct ItemPlace {
  std::int64_t begin = 0;
  std::uint64_t length = 0;  // 0: to the end of the file or of "idat"
  bool inItemData = false;
};

bool ValidFieldSize(unsigned size) {
  return size == 0 || size == 4 || size == 8;
}

Step FindItemPlace(ReadStream& stream, Box location, std::uint32_t itemId, ItemPlace& place) {
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, location, version); r != BoxResult::kFound)
    return StepOf(r, Step::kNoExif);
  if (version > 2) return Step::kNoExif;
  BoxFields fields(stream, location);
  const std::uint8_t sizes = fields.U8();
  const std::uint8_t moreSizes = fields.U8();
  const unsigned offsetSize = sizes >> 4;
  const unsigned lengthSize = sizes & 0x0F;
  const unsigned baseOffsetSize = moreSizes >> 4;
  const unsigned indexSize = version >= 1 ? moreSizes & 0x0F : 0;
  if (!ValidFieldSize(offsetSize) || !ValidFieldSize(lengthSize) ||
      !ValidFieldSize(baseOffsetSize) || !ValidFieldSize(indexSize))
    return Step::kNotHeif;
  const std::uint32_t count = version < 2 ? fields.U16() : fields.U32();

  for (std::uint32_t i = 0; i < count && i < kMaxItems && fields.Result() == BoxResult::kFound;
       ++i) {
    const std::uint32_t id = version < 2 ? fields.U16() : fields.U32();
    const unsigned method = version >= 1 ? fields.U16() & 0x0F : 0;
    const std::uint16_t dataReference = fields.U16();
    const std::uint64_t baseOffset = fields.Field(baseOffsetSize);
    const std::uint16_t extents = fields.U16();
    if (id == itemId) {
      if (fields.Result() != BoxResult::kFound) break;
      // Data in another file, or made from other items: nothing here to read.
      if (extents == 0 || dataReference != 0 || method > 1) return Step::kNoExif;
      fields.Field(indexSize);
      const std::uint64_t offset = fields.Field(offsetSize);
      place.length = fields.Field(lengthSize);
      if (fields.Result() != BoxResult::kFound) break;
      // Offsets beyond any file are no place at all.
      constexpr std::uint64_t kReach = std::uint64_t{1} << 62;
      if (baseOffset >= kReach || offset >= kReach) return Step::kNotHeif;
      place.begin = static_cast<std::int64_t>(baseOffset + offset);
      place.inItemData = method == 1;
      return Step::kFound;
    }
    fields.Skip(static_cast<std::int64_t>(extents) * (indexSize + offsetSize + lengthSize));
  }
  if (fields.Result() != BoxResult::kFound) return StepOf(fields.Result(), Step::kNoExif);
  return Step::kNoExif;
}

// The Exif item's TIFF structure, within the item's data: a 32-bit big-endian offset, then after
// that many bytes the TIFF header, or "Exif" and two zero bytes before it.
Step FindTiff(ReadStream& stream, std::int64_t begin, std::int64_t length, std::int64_t& tiff,
              std::int64_t& tiffLength) {
  PartStream item(stream, begin, length);
  std::array<std::uint8_t, 4> offsetField;
  if (!item.ReadRecord(offsetField.data(), offsetField.size())) {
    return length < static_cast<std::int64_t>(offsetField.size()) ? Step::kNoExif : Step::kCut;
  }
  std::int64_t at = 4 + static_cast<std::int64_t>(Be32(offsetField.data()));
  std::array<std::uint8_t, sizeof kExifIdentifier> identifier;
  if (item.Seek(at) && item.ReadRecord(identifier.data(), identifier.size()) &&
      std::memcmp(identifier.data(), kExifIdentifier, sizeof kExifIdentifier) == 0) {
    at += static_cast<std::int64_t>(identifier.size());
  }
  if (at >= length) return Step::kNoExif;
  tiff = begin + at;
  tiffLength = length - at;
  return Step::kFound;
}

Message Failure(Step step) {
  switch (step) {
    case Step::kCut:
      return kCannotRead;
    case Step::kNotHeif:
      return kNotHeif;
    case Step::kNoExif:
    case Step::kFound:
      break;
  }
  return kNoExif;
}

// From "ftyp" to the Exif item's TIFF structure.
Step FindExifTiff(ReadStream& stream, std::int64_t fileLength, std::int64_t& tiff,
                  std::int64_t& tiffLength) {
  const BoxSpan file{0, fileLength, true};
  Box fileType, meta, itemInfo, location, itemData;
  if (const Step s = FindFileType(stream, file, fileType); s != Step::kFound) return s;
  if (const Step s = StepOf(FindBox(stream, {fileType.end, file.end, true}, "meta", nullptr, meta),
                            Step::kNoExif);
      s != Step::kFound)
    return s;
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, meta, version); r != BoxResult::kFound)
    return StepOf(r, Step::kNoExif);
  const BoxSpan inMeta{meta.content, meta.end};
  std::uint32_t itemId = 0;
  ItemPlace place;
  if (const Step s = StepOf(FindBox(stream, inMeta, "iinf", nullptr, itemInfo), Step::kNoExif);
      s != Step::kFound)
    return s;
  if (const Step s = FindExifItem(stream, itemInfo, itemId); s != Step::kFound) return s;
  if (const Step s = StepOf(FindBox(stream, inMeta, "iloc", nullptr, location), Step::kNoExif);
      s != Step::kFound)
    return s;
  if (const Step s = FindItemPlace(stream, location, itemId, place); s != Step::kFound) return s;

  // The data must lie within what holds it: the file, or "idat".
  std::int64_t begin = 0, end = fileLength;
  if (place.inItemData) {
    if (const Step s = StepOf(FindBox(stream, inMeta, "idat", nullptr, itemData), Step::kNoExif);
        s != Step::kFound)
      return s;
    begin = itemData.content;
    end = itemData.end;
  }
  if (place.begin > end - begin) return place.inItemData ? Step::kNotHeif : Step::kCut;
  begin += place.begin;
  const std::uint64_t room = static_cast<std::uint64_t>(end - begin);
  if (place.length > room) return place.inItemData ? Step::kNotHeif : Step::kCut;
  const std::int64_t length = static_cast<std::int64_t>(place.length == 0 ? room : place.length);
  return FindTiff(stream, begin, length, tiff, tiffLength);
}

}  // namespace

ReadResult ReadHeifDate(ReadStream& stream) {
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return kCannotRead;

  std::int64_t at = 0, length = 0;
  if (const Step s = FindExifTiff(stream, fileLength, at, length); s != Step::kFound)
    return Failure(s);
  PartStream tiff(stream, at, length);

  TiffHeader header;
  if (!tiff.ReadRecord(header.bytes.data(), header.bytes.size())) return kCannotRead;
  if (!header.Accepted()) return kBadExif;
  return ReadTiffDate(tiff, header.Order(), header.Ifd0(), kNoDateJpeg);
}

}  // namespace shotdater
