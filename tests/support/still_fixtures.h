#pragma once
// The stills beyond JPEG, HEIF and Canon's raws, made in memory around a TIFF structure of
// ExifTiff: the TIFF-based raws with each maker's magic, RAF, CRW, MRW, PNG (eXIf, ImageMagick's
// raw profile, XMP), WebP and JPEG XL; and XMP packets.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/exif_fixtures.h"
#include "support/iso_boxes.h"
#include "support/order_writer.h"

namespace shotdater::test {

// A TIFF structure whose header carries another magic number, in the header's byte order:
// 0x4F52 (Olympus "RO"), 0x5352 ("RS"), 0x55 (Panasonic).
inline Bytes WithMagic(Bytes tiff, std::uint16_t magic) {
  const bool big = tiff[0] == 'M';
  tiff[2] = static_cast<std::uint8_t>(big ? magic >> 8 : magic & 0xFF);
  tiff[3] = static_cast<std::uint8_t>(big ? magic & 0xFF : magic >> 8);
  return tiff;
}

// A raw's image data after its metadata, so that the file is more than its header.
inline Bytes ImageData(std::size_t size = 512) {
  return Bytes(size, 0x5A);
}

// Fujifilm's header: magic, format version, camera ID and name, the directory version, then at
// offset 84 the JPEG preview's offset and length (big-endian), the CFA's fields after them.
inline Bytes MakeRaf(const Bytes& jpeg) {
  constexpr std::uint32_t kJpegAt = 160;
  OrderWriter w(true);
  w.Text("FUJIFILMCCD-RAW ").Text("0201").Text("FF129502").Text("X-T1");
  while (w.Bytes().size() < 60) w.U8(0);
  w.Text("0100");
  while (w.Bytes().size() < 84) w.U8(0);
  w.U32(kJpegAt).U32(static_cast<std::uint32_t>(jpeg.size()));
  w.U32(0).U32(0).U32(0).U32(0);
  while (w.Bytes().size() < kJpegAt) w.U8(0);
  return w.Append(jpeg).Append(ImageData()).Bytes();
}

// One CIFF heap: the records' data, then the table (count, 10-byte records), then the table's
// offset. Each record is its tag and its data, laid out in order.
struct CiffRecord {
  std::uint16_t tag;
  Bytes data;
};
inline Bytes CiffHeap(std::initializer_list<CiffRecord> records, bool big = false) {
  OrderWriter data(big);
  OrderWriter table(big);
  table.U16(static_cast<std::uint16_t>(records.size()));
  for (const CiffRecord& r : records) {
    table.U16(r.tag)
        .U32(static_cast<std::uint32_t>(r.data.size()))
        .U32(static_cast<std::uint32_t>(data.Bytes().size()));
    data.Append(r.data);
  }
  const auto tableAt = static_cast<std::uint32_t>(data.Bytes().size());
  return data.Append(table.Bytes()).U32(tableAt).Bytes();
}
// The capture time record: seconds since 1970 on the camera's clock, zone code, zone info.
inline Bytes CiffTime(std::uint32_t seconds, bool big = false) {
  return OrderWriter(big).U32(seconds).U32(0).U32(0).Bytes();
}
// A CRW as Canon's cameras write it: the header, the root heap with the image (JPEG) data, a
// camera-settings heap (0x300A) that holds the capture time (0x180E) among other records.
inline constexpr std::uint32_t kShotSeconds = 1225386220;  // 2008-10-30 17:03:40 as if UTC
inline Bytes CrwOf(const Bytes& rootHeap, bool big = false) {
  OrderWriter w(big);
  w.Text(big ? "MM" : "II").U32(26).Text("HEAPCCDR").U16(1).U16(2);
  while (w.Bytes().size() < 26) w.U8(0);
  return w.Append(rootHeap).Bytes();
}
inline Bytes MakeCrw(std::uint32_t seconds = kShotSeconds, bool big = false) {
  const Bytes props =
      CiffHeap({{0x0805, OrderWriter(big).Text(std::string_view("Canon EOS D30\0", 14)).Bytes()},
                {0x180E, CiffTime(seconds, big)}},
               big);
  return CrwOf(CiffHeap({{0x2007, ImageData(64)}, {0x300A, props}}, big), big);
}

// MRW: "\0MRM" around the settings blocks (PRD, TTW with the TIFF structure, WBG), then the
// image data.
inline Bytes MakeMrw(const Bytes& tiff) {
  OrderWriter blocks(true);
  blocks.Text(std::string_view("\0PRD", 4)).U32(24).Append(Bytes(24, 0));
  blocks.Text(std::string_view("\0TTW", 4)).U32(static_cast<std::uint32_t>(tiff.size()));
  blocks.Append(tiff);
  blocks.Text(std::string_view("\0WBG", 4)).U32(12).Append(Bytes(12, 0));
  OrderWriter w(true);
  w.Text(std::string_view("\0MRM", 4)).U32(static_cast<std::uint32_t>(blocks.Bytes().size()));
  return w.Append(blocks.Bytes()).Append(ImageData()).Bytes();
}

// One PNG chunk with its CRC.
inline Bytes PngChunk(std::string_view type, const Bytes& data) {
  Bytes typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  const auto crc =
      static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
  return OrderWriter(true)
      .U32(static_cast<std::uint32_t>(data.size()))
      .Append(typed)
      .U32(crc)
      .Bytes();
}
// A 1x1 grey PNG of the chunks, the image data in the middle (before is before IDAT).
inline Bytes PngOf(std::initializer_list<Bytes> before, std::initializer_list<Bytes> after = {}) {
  OrderWriter w(true);
  w.U8(0x89).Text("PNG\r\n").U8(0x1A).U8('\n');
  w.Append(PngChunk("IHDR", OrderWriter(true).U32(1).U32(1).U8(8).U8(0).U8(0).U8(0).U8(0).Bytes()));
  for (const Bytes& chunk : before) w.Append(chunk);
  // The zlib stream of one filter byte and one grey pixel.
  const Bytes pixels = {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
  w.Append(PngChunk("IDAT", pixels));
  for (const Bytes& chunk : after) w.Append(chunk);
  return w.Append(PngChunk("IEND", {})).Bytes();
}
// ImageMagick's raw profile text: newline, name, newline, the length right-aligned in 8, then
// the bytes as hex, 72 digits a line.
inline std::string RawProfileText(const Bytes& bytes, std::string_view name = "exif") {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\n" + std::string(name) + "\n";
  const std::string length = std::to_string(bytes.size());
  text += std::string(length.size() < 8 ? 8 - length.size() : 0, ' ') + length;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 36 == 0) text += '\n';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text + "\n";
}
inline Bytes Deflated(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  Bytes out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytes::value_type*>(text.data()),
           static_cast<uLong>(text.size()));
  out.resize(size);
  return out;
}
// The Exif of a TIFF structure as ImageMagick keeps it: "Exif\0\0" and the structure, in a tEXt
// or (compressed) zTXt chunk named "Raw profile type exif".
inline Bytes RawProfileChunk(const Bytes& tiff, bool compressed) {
  const Bytes exif = Join({Bytes{'E', 'x', 'i', 'f', 0, 0}, tiff});
  OrderWriter data(true);
  data.Text(std::string_view("Raw profile type exif\0", 22));
  if (!compressed) return PngChunk("tEXt", data.Text(RawProfileText(exif)).Bytes());
  return PngChunk("zTXt", data.U8(0).Append(Deflated(RawProfileText(exif))).Bytes());
}
inline Bytes XmpChunk(const std::string& packet) {
  return PngChunk("iTXt", OrderWriter(true)
                              .Text(std::string_view("XML:com.adobe.xmp\0\0\0\0\0", 22))
                              .Text(packet)
                              .Bytes());
}

// A WebP of the extended form: VP8X, a lossless 1x1 image, then EXIF and XMP chunks as given.
inline Bytes WebpChunk(std::string_view type, const Bytes& data) {
  OrderWriter w(false);
  w.Text(type).U32(static_cast<std::uint32_t>(data.size())).Append(data);
  if (data.size() % 2 != 0) w.U8(0);
  return w.Bytes();
}
inline Bytes WebpOf(std::initializer_list<Bytes> after) {
  // VP8X flags: 0x08 EXIF, 0x04 XMP; canvas 1x1 (minus one, 24 bits each).
  Bytes chunks = Join({WebpChunk("VP8X", Bytes{0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                       WebpChunk("VP8L", Bytes{0x2F, 0, 0, 0, 0, 0x07, 0x10, 0x11, 0x01, 0})});
  for (const Bytes& chunk : after) chunks = Join({chunks, chunk});
  OrderWriter w(false);
  w.Text("RIFF").U32(static_cast<std::uint32_t>(4 + chunks.size())).Text("WEBP");
  return w.Append(chunks).Bytes();
}

// JPEG XL's container: signature, ftyp "jxl ", the boxes, a codestream box.
inline Bytes JxlOf(std::initializer_list<Bytes> boxes) {
  OrderWriter w(true);
  w.U32(12).Text("JXL ").U8(0x0D).U8(0x0A).U8(0x87).U8(0x0A);
  w.Append(Box("ftyp", OrderWriter(true).Text("jxl ").U32(0).Text("jxl ").Bytes()));
  for (const Bytes& box : boxes) w.Append(box);
  return w.Append(Box("jxlc", Bytes{0xFF, 0x0A, 0xFA, 0x1F, 0x01, 0, 0, 0})).Bytes();
}
inline Bytes JxlExifBox(const Bytes& tiff) {
  return Box("Exif", OrderWriter(true).U32(0).Append(tiff).Bytes());
}

// An XMP packet with the properties given as attributes of its description.
inline std::string XmpPacket(std::string_view properties) {
  return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
         "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
         " <rdf:Description rdf:about=''\n"
         "  xmlns:xmp='http://ns.adobe.com/xap/1.0/'\n"
         "  xmlns:exif='http://ns.adobe.com/exif/1.0/'\n"
         "  xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'\n" +
         std::string(properties) + "/>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

}  // namespace shotdater::test
