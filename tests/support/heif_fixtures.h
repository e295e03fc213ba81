#pragma once
// HEIF files made in memory, as phones and cameras write them: ftyp; a meta box with hdlr, pitm,
// iinf (the image and the Exif item), iloc and, where the Exif item is kept there, idat; mdat
// with the image's data and the Exif item's. Each choice of the item tables can be made, so that
// tests can reach every form a reader must read.

#include <cstdint>
#include <string>
#include <vector>

#include "support/exif_fixtures.h"
#include "support/iso_boxes.h"

namespace shotdater::test {

struct HeifLayout {
  std::string majorBrand = "heic";
  std::vector<std::string> compatible = {"mif1", "heic"};
  std::uint8_t infeVersion = 2;  // 2: 16-bit item IDs; 3: 32-bit
  std::uint8_t iinfVersion = 0;  // 0: 16-bit count; 1: 32-bit
  std::uint8_t ilocVersion = 1;  // 0 to 2
  // iloc's field sizes in bytes: 0, 4 or 8.
  unsigned offsetSize = 4;
  unsigned lengthSize = 4;
  unsigned baseOffsetSize = 0;  // when not 0, the Exif item's place is given there
  unsigned indexSize = 0;       // versions 1 and 2
  enum class Place { kAfterImage, kBeforeImage, kItemData } exifPlace = Place::kAfterImage;
  // What comes before the TIFF header in the Exif item: after its 4-byte offset, "Exif\0\0"
  // skipped by offset 6 (phones); "Exif\0\0" and offset 0; the header right there.
  enum class Prefix { kSkippedIdentifier, kIdentifier, kNone } prefix = Prefix::kSkippedIdentifier;
  Bytes tiff = ExifTiff({.bigEndian = true});
  std::size_t imageSize = 3000;
  // An XMP packet: a third item, of type "mime", at the end of mdat; none when empty.
  std::string xmp = "";
};

// The parts of a HEIF file, so that tests can break one of them.
struct HeifParts {
  Bytes fileType;
  Bytes meta;
  Bytes media;  // mdat
  Bytes Whole() const { return Join({fileType, meta, media}); }
};

inline Bytes ExifItemData(const HeifLayout& layout) {
  OrderWriter w(true);
  switch (layout.prefix) {
    case HeifLayout::Prefix::kSkippedIdentifier:
      w.U32(6).Text(std::string_view("Exif\0\0", 6));
      break;
    case HeifLayout::Prefix::kIdentifier:
      w.U32(0).Text(std::string_view("Exif\0\0", 6));
      break;
    case HeifLayout::Prefix::kNone:
      w.U32(0);
      break;
  }
  return w.Append(layout.tiff).Bytes();
}

inline HeifParts MakeHeifParts(const HeifLayout& layout = {}) {
  using Place = HeifLayout::Place;
  const Bytes exif = ExifItemData(layout);
  const Bytes image(layout.imageSize, 0xA5);
  const bool inItemData = layout.exifPlace == Place::kItemData;

  OrderWriter fileType(true);
  fileType.Text(layout.majorBrand).U32(0);
  for (const std::string& brand : layout.compatible) fileType.Text(brand);

  const auto field = [](OrderWriter& w, unsigned size, std::uint64_t value) {
    if (size == 4) w.U32(static_cast<std::uint32_t>(value));
    if (size == 8) w.U64(value);
  };
  const auto id = [&](OrderWriter& w, std::uint32_t item, bool wide) {
    if (wide) {
      w.U32(item);
    } else {
      w.U16(static_cast<std::uint16_t>(item));
    }
  };
  const auto infe = [&](std::uint32_t item, std::string_view type) {
    OrderWriter w(true);
    id(w, item, layout.infeVersion >= 3);
    w.U16(0).Text(type).U8(0);
    if (type == "mime") w.Text("application/rdf+xml").U8(0);
    return FullBox("infe", layout.infeVersion, w.Bytes());
  };
  const bool withXmp = !layout.xmp.empty();
  const std::uint32_t itemCount = withXmp ? 3 : 2;
  // The meta box with the two items at the given places.
  const auto meta = [&](std::uint64_t imageAt, std::uint64_t exifAt, std::uint64_t xmpAt) {
    OrderWriter items(true);
    if (layout.iinfVersion == 0) {
      items.U16(static_cast<std::uint16_t>(itemCount));
    } else {
      items.U32(itemCount);
    }
    items.Append(infe(1, "hvc1")).Append(infe(2, "Exif"));
    if (withXmp) items.Append(infe(3, "mime"));

    OrderWriter location(true);
    location.U8(static_cast<std::uint8_t>(layout.offsetSize << 4 | layout.lengthSize));
    location.U8(static_cast<std::uint8_t>(layout.baseOffsetSize << 4 |
                                          (layout.ilocVersion >= 1 ? layout.indexSize : 0)));
    if (layout.ilocVersion < 2) {
      location.U16(static_cast<std::uint16_t>(itemCount));
    } else {
      location.U32(itemCount);
    }
    const auto item = [&](std::uint32_t item, bool fromItemData, std::uint64_t at,
                          std::uint64_t length) {
      id(location, item, layout.ilocVersion >= 2);
      if (layout.ilocVersion >= 1) location.U16(fromItemData ? 1 : 0);
      location.U16(0);  // this file
      // With a base offset, the whole place is given there and the extent's offset is 0.
      const bool base = layout.baseOffsetSize != 0;
      field(location, layout.baseOffsetSize, base ? at : 0);
      location.U16(1);
      if (layout.ilocVersion >= 1) field(location, layout.indexSize, 0);
      field(location, layout.offsetSize, base ? 0 : at);
      field(location, layout.lengthSize, length);
    };
    item(1, false, imageAt, image.size());
    item(2, inItemData, exifAt, layout.lengthSize == 0 ? 0 : exif.size());
    if (withXmp) item(3, false, xmpAt, layout.xmp.size());

    OrderWriter handler(true);
    handler.U32(0).Text("pict").U32(0).U32(0).U32(0).U8(0);
    return FullBox("meta", 0,
                   Join({FullBox("hdlr", 0, handler.Bytes()),
                         FullBox("pitm", 0, OrderWriter(true).U16(1).Bytes()),
                         FullBox("iinf", layout.iinfVersion, items.Bytes()),
                         FullBox("iloc", layout.ilocVersion, location.Bytes()),
                         inItemData ? Box("idat", exif) : Bytes{}}));
  };

  HeifParts parts;
  parts.fileType = Box("ftyp", fileType.Bytes());
  // The places depend on meta's size, which does not depend on them.
  const std::uint64_t mediaAt = parts.fileType.size() + meta(0, 0, 0).size() + 8;
  std::uint64_t imageAt = mediaAt;
  std::uint64_t exifAt = 0;  // within idat
  Bytes media = image;
  if (layout.exifPlace == Place::kAfterImage) {
    exifAt = mediaAt + image.size();
    media = Join({image, exif});
  } else if (layout.exifPlace == Place::kBeforeImage) {
    exifAt = mediaAt;
    imageAt = mediaAt + exif.size();
    media = Join({exif, image});
  }
  const std::uint64_t xmpAt = mediaAt + media.size();
  if (withXmp) media = Join({media, Bytes(layout.xmp.begin(), layout.xmp.end())});
  parts.meta = meta(imageAt, exifAt, xmpAt);
  parts.media = Box("mdat", media);
  return parts;
}

inline Bytes MakeHeif(const HeifLayout& layout = {}) {
  return MakeHeifParts(layout).Whole();
}

}  // namespace shotdater::test
