#pragma once
// Movies made in memory, as cameras and phones write their boxes: "ftyp", then "moov" before
// the movie data (a phone's or an encoder's faststart layout) or after it (a camera's, and
// ffmpeg's default). moov holds the movie header "mvhd", a track, and where asked Canon's box
// (as in CR3) and Apple's metadata with its keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/cr3_fixtures.h"
#include "support/iso_boxes.h"

namespace shotdater::test {

// 2019-08-10 17:32:26 UTC, as the movie header counts it (seconds since 1904) and in seconds
// since 1970.
inline constexpr std::uint64_t kRecorded1904 = 3648303146;
inline constexpr std::int64_t kRecorded = 1565458346;
inline constexpr std::uint64_t kFrom1904 = 2082844800;

struct MovieLayout {
  bool headerFirst = false;        // moov before mdat
  SizeForm sizes = SizeForm::k32;  // of the top-level boxes and of moov's
  std::uint8_t headerVersion = 0;
  std::uint64_t created = kRecorded1904;  // mvhd's creation time; none without a header
  bool withHeader = true;
  std::optional<std::string> appleDate = {};     // com.apple.quicktime.creationdate
  bool isoMeta = false;                          // "meta" as a full box, as MP4 writes it
  std::optional<std::string> userDataDate = {};  // the same keys in "udta"'s "meta"
  std::optional<Bytes> canonCmt1 = {};           // Canon's box with this CMT1 content
  std::size_t movieData = 1000;                  // the size of mdat's content
  bool lastBoxToEnd = false;                     // the last top-level box with size 0
  std::string_view brand = "isom";
};

inline Bytes MovieHeader(std::uint8_t version, std::uint64_t created) {
  OrderWriter w(true);
  if (version == 1) {
    w.U64(created).U64(created).U32(1000).U64(5000);
  } else {
    w.U32(static_cast<std::uint32_t>(created)).U32(static_cast<std::uint32_t>(created));
    w.U32(1000).U32(5000);
  }
  w.U32(0x00010000).U16(0x0100).Append(Bytes(10, 0));                    // rate, volume, reserved
  w.U32(0x00010000).U32(0).U32(0).U32(0).U32(0x00010000).U32(0).U32(0);  // matrix
  w.U32(0).U32(0x40000000).Append(Bytes(24, 0)).U32(2);                  // predefined, next track
  return FullBox("mvhd", version, w.Bytes());
}

// Apple's metadata: a handler, three keys (the creation date the last), their values in another
// order. isoMeta makes "meta" a full box.
inline Bytes AppleMeta(std::string_view date, bool isoMeta = false,
                       std::string_view key = "com.apple.quicktime.creationdate") {
  OrderWriter handler(true);
  handler.U32(0).Text("mdta").Append(Bytes(12, 0)).U8(0);
  OrderWriter keys(true);
  keys.U32(3);
  const std::string_view names[] = {"com.apple.quicktime.make", "com.apple.quicktime.model", key};
  for (std::string_view name : names)
    keys.U32(static_cast<std::uint32_t>(8 + name.size())).Text("mdta").Text(name);
  const auto value = [](std::uint32_t number, std::string_view text) {
    const Bytes data = Box("data", OrderWriter(true).U32(1).U32(0).Text(text).Bytes());
    OrderWriter type(true);
    type.U32(number);
    return Box(std::string_view(reinterpret_cast<const char*>(type.Bytes().data()), 4), data);
  };
  const Bytes list = Box("ilst", Join({value(3, date), value(1, "Apple"), value(2, "iPhone 8")}));
  const Bytes content =
      Join({FullBox("hdlr", 0, handler.Bytes()), FullBox("keys", 0, keys.Bytes()), list});
  return isoMeta ? FullBox("meta", 0, content) : Box("meta", content);
}

inline Bytes CanonBox(const Bytes& cmt1, SizeForm f = SizeForm::k32) {
  return Box(
      "uuid",
      Join({Box("CNCV", Bytes(30, 'C'), f), Box("CCTP", Filler(80, 0), f), Box("CMT1", cmt1, f),
            Box("CMT2", Cmt1Tiff(false, "2001:02:03 04:05:06"), f), Box("THMB", Filler(3000), f)}),
      f, &kCanonUuid);
}

inline Bytes MovieBox(const MovieLayout& layout) {
  const SizeForm f = layout.sizes == SizeForm::kToEnd ? SizeForm::k32 : layout.sizes;
  Bytes content;
  if (layout.canonCmt1) content = Join({content, CanonBox(*layout.canonCmt1, f)});
  if (layout.withHeader)
    content = Join({content, MovieHeader(layout.headerVersion, layout.created)});
  content = Join({content, Box("trak",
                               Join({FullBox("tkhd", 0, Filler(80, 0)),
                                     Box("mdia", Box("free", Filler(2000), f), f)}),
                               f)});
  if (layout.userDataDate) {
    content = Join({content, Box("udta", Join({Box("free", Filler(20, 0)),
                                               AppleMeta(*layout.userDataDate, true)}))});
  }
  if (layout.appleDate) content = Join({content, AppleMeta(*layout.appleDate, layout.isoMeta)});
  return content;
}

inline Bytes MakeMovie(const MovieLayout& layout = {}) {
  const SizeForm f = layout.sizes == SizeForm::kToEnd ? SizeForm::k32 : layout.sizes;
  const SizeForm last = layout.lastBoxToEnd ? SizeForm::kToEnd : f;
  OrderWriter fileType(true);
  fileType.Text(layout.brand).U32(0x200).Text(layout.brand).Text("mp41");
  const Bytes movieContent = MovieBox(layout);
  const Bytes data(layout.movieData, 0x11);
  if (layout.headerFirst) {
    return Join({Box("ftyp", fileType.Bytes(), f), Box("moov", movieContent, f),
                 Box("free", Bytes(8, 0), f), Box("mdat", data, last)});
  }
  return Join({Box("ftyp", fileType.Bytes(), f), Box("free", Bytes(8, 0), f), Box("mdat", data, f),
               Box("moov", movieContent, last)});
}

}  // namespace shotdater::test
