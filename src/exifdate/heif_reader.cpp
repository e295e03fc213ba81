// The HEIF reader (HEIC from phones, HIF from cameras): ISO base media boxes, as CR3. The
// top-level "meta" box lists the file's items in "iinf" and where their data lies in "iloc"; the
// item of type "Exif" holds a TIFF structure after an offset of its own, read as the JPEG
// reader reads the one in its Exif segment. Where it holds no time, the XMP item (of type "mime",
// content type "application/rdf+xml") is scanned. AVIF is HEIF with AV1 images: the same boxes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/read_stream.h"
#include "exifdate/detail/iso_box.h"
#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/exifdate.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

// Brands under which a file holds HEIF images: still images, sequences, the HEVC kinds, and
// AVIF's AV1 images and sequences.
constexpr std::array<std::array<char, 4>, 12> kHeifBrands = {{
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
    {'a', 'v', 'i', 'f'},
    {'a', 'v', 'i', 's'},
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

// A zero-ended text of an infe entry, such as the item's name or content type.
std::string TextField(BoxFields& fields) {
  std::string text;
  for (std::uint8_t c; !fields.AtEnd() && (c = fields.U8()) != 0 && text.size() < 256;)
    text.push_back(static_cast<char>(c));
  return text;
}

// The ID of the first item of type "Exif" in "iinf" (of type "mime" with that content type,
// when one is given): its entries are "infe" boxes, of which versions 2 and 3 name the item's
// type.
Step FindItem(ReadStream& stream, Box itemInfo, std::string_view contentType,
              std::uint32_t& itemId) {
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
    const bool wanted = contentType.empty()
                            ? std::memcmp(type.data(), "Exif", 4) == 0
                            : std::memcmp(type.data(), "mime", 4) == 0 &&
                                  (TextField(fields), TextField(fields) == contentType);
    if (wanted) {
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
// An item cut by the file's end, which holds `held` bytes of it, is read as far as it goes; one
// that holds too little for the TIFF header is a file cut short.
Step FindTiff(ReadStream& stream, std::int64_t begin, std::int64_t length, std::int64_t held,
              std::int64_t& tiff, std::int64_t& tiffLength) {
  const bool cut = held < length;
  PartStream item(stream, begin, length);
  std::array<std::uint8_t, 4> offsetField;
  if (!item.ReadRecord(offsetField.data(), offsetField.size())) {
    return length < static_cast<std::int64_t>(offsetField.size()) && !cut ? Step::kNoExif
                                                                          : Step::kCut;
  }
  std::int64_t at = 4 + static_cast<std::int64_t>(Be32(offsetField.data()));
  std::array<std::uint8_t, sizeof kExifIdentifier> identifier;
  if (item.Seek(at) && item.ReadRecord(identifier.data(), identifier.size()) &&
      std::memcmp(identifier.data(), kExifIdentifier, sizeof kExifIdentifier) == 0) {
    at += static_cast<std::int64_t>(identifier.size());
  }
  if (at >= length) return cut ? Step::kCut : Step::kNoExif;
  if (cut && held - at < 8) return Step::kCut;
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

// The boxes of "meta" that place its items.
struct Items {
  Box meta, itemInfo, location;
};

Step FindItems(ReadStream& stream, std::int64_t fileLength, Items& items) {
  const BoxSpan file{0, fileLength, true};
  Box fileType;
  if (const Step s = FindFileType(stream, file, fileType); s != Step::kFound) return s;
  if (const Step s =
          StepOf(FindBox(stream, {fileType.end, file.end, true}, "meta", nullptr, items.meta),
                 Step::kNoExif);
      s != Step::kFound)
    return s;
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, items.meta, version); r != BoxResult::kFound)
    return StepOf(r, Step::kNoExif);
  const BoxSpan inMeta{items.meta.content, items.meta.end};
  if (const Step s =
          StepOf(FindBox(stream, inMeta, "iinf", nullptr, items.itemInfo), Step::kNoExif);
      s != Step::kFound)
    return s;
  return StepOf(FindBox(stream, inMeta, "iloc", nullptr, items.location), Step::kNoExif);
}

// Where the item's data lies: from begin for length bytes, of which the file holds `held`.
Step FindItemData(ReadStream& stream, std::int64_t fileLength, const Items& items,
                  std::uint32_t itemId, std::int64_t& begin, std::int64_t& length,
                  std::int64_t& held) {
  ItemPlace place;
  if (const Step s = FindItemPlace(stream, items.location, itemId, place); s != Step::kFound)
    return s;
  // The data must lie within what holds it: the file, or "idat".
  std::int64_t from = 0, end = fileLength;
  if (place.inItemData) {
    Box itemData;
    if (const Step s =
            StepOf(FindBox(stream, {items.meta.content, items.meta.end}, "idat", nullptr, itemData),
                   Step::kNoExif);
        s != Step::kFound)
      return s;
    from = itemData.content;
    end = itemData.end;
  }
  if (place.begin > end - from) return place.inItemData ? Step::kNotHeif : Step::kCut;
  from += place.begin;
  const std::uint64_t room = static_cast<std::uint64_t>(end - from);
  // An item that runs past the file's end is read as far as it goes: a camera's Exif item may
  // claim a few bytes more than the file holds, its date well inside.
  if (place.length > room && place.inItemData) return Step::kNotHeif;
  const std::uint64_t size = place.length == 0 ? room : place.length;
  if (size >= (std::uint64_t{1} << 62)) return Step::kNotHeif;
  begin = from;
  length = static_cast<std::int64_t>(size);
  held = static_cast<std::int64_t>(std::min(size, room));
  return Step::kFound;
}

// From "ftyp" to the Exif item's TIFF structure.
Step FindExifTiff(ReadStream& stream, std::int64_t fileLength, const Items& items,
                  std::int64_t& tiff, std::int64_t& tiffLength) {
  std::uint32_t itemId = 0;
  if (const Step s = FindItem(stream, items.itemInfo, {}, itemId); s != Step::kFound) return s;
  std::int64_t begin = 0, length = 0, held = 0;
  if (const Step s = FindItemData(stream, fileLength, items, itemId, begin, length, held);
      s != Step::kFound)
    return s;
  return FindTiff(stream, begin, length, held, tiff, tiffLength);
}

ReadResult ReadExifItem(ReadStream& stream, std::int64_t fileLength, const Items& items) {
  std::int64_t at = 0, length = 0;
  if (const Step s = FindExifTiff(stream, fileLength, items, at, length); s != Step::kFound)
    return Failure(s);
  PartStream tiff(stream, at, length);

  TiffHeader header;
  if (!tiff.ReadRecord(header.bytes.data(), header.bytes.size())) return kCannotRead;
  if (!header.Accepted()) return kBadExif;
  return ReadTiffDate(tiff, header.Order(), header.Ifd0(), kNoDateJpeg);
}

// The time of the XMP item, a "mime" item of XMP's content type, where there is one.
std::optional<ShotTime> XmpItemTime(ReadStream& stream, std::int64_t fileLength,
                                    const Items& items) {
  std::uint32_t itemId = 0;
  std::int64_t begin = 0, length = 0, held = 0;
  if (FindItem(stream, items.itemInfo, "application/rdf+xml", itemId) != Step::kFound ||
      FindItemData(stream, fileLength, items, itemId, begin, length, held) != Step::kFound)
    return std::nullopt;
  return XmpShotTimeAt(stream, begin, held);
}

}  // namespace

ReadResult ReadHeifDate(ReadStream& stream) {
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return kCannotRead;
  Items items;
  if (const Step s = FindItems(stream, fileLength, items); s != Step::kFound) return Failure(s);
  ReadResult exif = ReadExifItem(stream, fileLength, items);
  if (!NeedsXmp(exif)) return exif;
  return OrXmp(std::move(exif), XmpItemTime(stream, fileLength, items));
}

}  // namespace shotdater
