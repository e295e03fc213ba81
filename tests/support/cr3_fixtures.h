#pragma once
// CR3 files made in memory: ISO base media boxes (big-endian sizes) in the order a Canon camera
// writes them, Canon's box inside "moov", and in its CMT1 box a TIFF structure with IFD0, in
// either byte order. Each part can be made on its own, so that tests can break one of them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/iso_boxes.h"

namespace shotdater::test {

inline constexpr std::array<std::uint8_t, 16> kCanonUuid = {
    0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0, 0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
// The XMP box that cameras put after "moov".
inline constexpr std::array<std::uint8_t, 16> kXmpUuid = {
    0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8, 0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};

// Where the fields of Cmt1Tiff's structure lie, from the start of CMT1's content.
inline constexpr std::size_t kIfd0OffsetAt = 4;
inline constexpr std::size_t kEntryCountAt = 8;
inline constexpr std::size_t kDateEntryAt = 10 + 2 * 12;
inline constexpr std::size_t kDateValueAt = kDateEntryAt + 8;

// A TIFF structure as CMT1 holds it: header, IFD0 at 8 with Make, Model and DateTime in that
// order (as cameras write them), no next IFD, then the texts. Without a date, the third entry
// is Orientation. Offsets count from the header.
inline Bytes Cmt1Tiff(bool bigEndian, std::string_view date = "2008:10:30 17:03:40",
                      bool withDate = true) {
  constexpr std::uint32_t kTexts = 10 + 3 * 12 + 4;
  OrderWriter w(bigEndian);
  w.Text(bigEndian ? "MM" : "II").U16(42).U32(8);
  w.U16(3).Entry(0x010F, 2, 6, kTexts).Entry(0x0110, 2, 13, kTexts + 6);
  if (withDate) {
    w.Entry(0x0132, 2, static_cast<std::uint32_t>(date.size() + 1), kTexts + 19);
  } else {
    w.Entry(0x0112, 3, 1, 0);
  }
  w.U32(0).Text(std::string_view("Canon\0Canon EOS R5\0", 19)).Text(date).U8(0);
  return w.Bytes();
}

inline Bytes Filler(std::size_t size, std::uint8_t value = 0x55) {
  return Bytes(size, value);
}

struct Cr3Layout {
  bool bigEndian = false;
  SizeForm sizes = SizeForm::k32;  // of every box
  // Cameras put the thumbnail box after the CMT boxes; this many bytes of it before CMT1.
  std::size_t thumbnailBeforeCmt1 = 0;
  bool lastBoxToEnd = false;  // "mdat" with size 0
  Bytes cmt1 = {};            // CMT1's content; empty for Cmt1Tiff in the layout's byte order
};

// ftyp; moov with Canon's box (CNCV, CCTP, CTBO, CMT1 to CMT4, THMB), mvhd and a trak; the XMP
// box; mdat. CMT2 holds an Exif structure with a DateTime entry of another date, which a reader
// must not take for IFD0's.
inline Bytes MakeCr3(const Cr3Layout& layout = {}) {
  const SizeForm f = layout.sizes;
  OrderWriter fileType(true);
  fileType.Text("crx ").U32(1).Text("crx isom");
  const Bytes cmt1 = layout.cmt1.empty() ? Cmt1Tiff(layout.bigEndian) : layout.cmt1;
  const Bytes thumbnail =
      Box("THMB", Filler(layout.thumbnailBeforeCmt1 > 0 ? layout.thumbnailBeforeCmt1 : 5000), f);
  const Bytes before = layout.thumbnailBeforeCmt1 > 0 ? thumbnail : Bytes{};
  const Bytes after = layout.thumbnailBeforeCmt1 > 0 ? Bytes{} : thumbnail;
  const Bytes canon = Join({
      Box("CNCV", Bytes{'C', 'a', 'n', 'o', 'n', 'C', 'R', '3', '_', '0', '0', '1', '/', '0', '1',
                        '.', '0', '9', '.', '0', '0', '/', '0', '0', '.', '0', '0', '.', '0', '0'},
          f),
      Box("CCTP", Filler(80, 0), f),
      Box("CTBO", Filler(80, 0), f),
      before,
      Box("CMT1", cmt1, f),
      Box("CMT2", Cmt1Tiff(layout.bigEndian, "2001:02:03 04:05:06"), f),
      Box("CMT3", Filler(600, 0), f),
      Box("CMT4", Filler(200, 0), f),
      after,
  });
  const Bytes movie = Join({
      Box("uuid", canon, f, &kCanonUuid),
      Box("mvhd", Filler(100, 0), f),
      Box("trak", Box("tkhd", Filler(84, 0), f), f),
  });
  return Join({
      Box("ftyp", fileType.Bytes(), f),
      Box("moov", movie, f),
      Box("uuid", Filler(300, ' '), f, &kXmpUuid),
      Box("mdat", Filler(3000, 0xAA), layout.lastBoxToEnd ? SizeForm::kToEnd : f),
  });
}

}  // namespace shotdater::test
