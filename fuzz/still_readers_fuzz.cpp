// The readers of the stills beyond JPEG, HEIF and Canon's raws over any bytes, in one target so
// that the fuzz run stays short: the first byte chooses the reader (TIFF-family raw, TIFF, RAF,
// CRW, MRW, PNG, WebP, JPEG XL) or the XMP scan, the rest is the file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_parse.h"
#include "base/texts.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/still_readers.h"
#include "reader_fuzz.h"
#include "support/still_fixtures.h"

namespace {

using shotdater::Message;
using shotdater::ReadResult;
using shotdater::ReadStream;
using shotdater::fuzz::Seed;
namespace t = shotdater::test;

// One selectable reader with its permitted failures, held as messages so that their texts are
// looked up when an input runs.
struct Kind {
  ReadResult (*reader)(ReadStream&);
  std::vector<Message> lines;  // the failures it may end with
};

// A row's position is its selector, the number that Selected puts in front of a seed. Inserting a
// row in the middle would send existing seeds and corpus files to other readers; even appending
// one moves the XMP scan from 8 to 9.
const std::vector<Kind>& Kinds() {
  using enum Message;
  // The lists differ on purpose of the check: ReadCrwDate's row, for one, has neither kNoExif nor
  // kReadFailedLater, and a failure whose text is not in its row's list aborts the run.
  static const std::vector<Kind> kinds = {
      {&shotdater::ReadTiffRawDate, {kCannotRead, kNotRaw, kBadExif, kNoDateCr2, kReadFailedLater}},
      {&shotdater::ReadTiffImageDate,
       {kCannotRead, kNotTiff, kBadExif, kNoDateJpeg, kReadFailedLater}},
      {&shotdater::ReadRafDate,
       {kCannotRead, kNotRaw, kNoExif, kBadExif, kNoDateCr2, kReadFailedLater}},
      {&shotdater::ReadCrwDate, {kCannotRead, kNotRaw, kBadExif, kNoDateCr2}},
      {&shotdater::ReadMrwDate,
       {kCannotRead, kNotRaw, kNoExif, kBadExif, kNoDateCr2, kReadFailedLater}},
      {&shotdater::ReadPngDate,
       {kCannotRead, kNotPng, kNoExif, kBadExif, kNoDateJpeg, kReadFailedLater}},
      {&shotdater::ReadWebpDate,
       {kCannotRead, kNotWebp, kNoExif, kBadExif, kNoDateJpeg, kReadFailedLater}},
      {&shotdater::ReadJxlDate,
       {kCannotRead, kNotJxl, kNoExif, kBadExif, kNoDateJpeg, kReadFailedLater}},
  };
  return kinds;
}

// Serves the XMP scan alone, which returns no ReadResult and so cannot go through FuzzReader.
void Require(bool condition, const char* rule) {
  if (condition) return;
  std::fprintf(stderr, "reader broke a rule: %s\n", rule);
  std::abort();
}

Seed Selected(std::uint8_t kind, const t::Bytes& file) {
  Seed seed{kind};
  seed.insert(seed.end(), file.begin(), file.end());
  return seed;
}

// Each selector from 0 to 8 has at least one seed, so no reader has to wait for a mutation of the
// first byte to get a well-formed start.
std::vector<Seed> Seeds() {
  const t::Bytes tiff =
      t::ExifTiff({.dateTime = "2011:03:11 14:46:18", .original = "2008:10:30 17:03:40"});
  const t::Bytes big =
      t::ExifTiff({.bigEndian = true, .dateTime = std::nullopt, .original = "2008:10:30 17:03:40"});
  const std::string xmp = t::XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40+09:00'\n");
  const t::Bytes packet(xmp.begin(), xmp.end());
  return {
      Selected(0, t::Join({tiff, t::ImageData(64)})),
      Selected(0, t::Join({t::WithMagic(big, 0x4F52), t::ImageData(64)})),
      Selected(1, t::Join({big, t::ImageData(64)})),
      Selected(2, t::MakeRaf(t::JpegOf({t::ExifSegment(tiff)}))),
      Selected(3, t::MakeCrw()),
      Selected(4, t::MakeMrw(big)),
      Selected(5, t::PngOf({t::PngChunk("eXIf", tiff)})),
      Selected(5, t::PngOf({t::RawProfileChunk(big, true)}, {t::XmpChunk(xmp)})),
      Selected(6, t::WebpOf({t::WebpChunk("EXIF", tiff), t::WebpChunk("XMP ", packet)})),
      Selected(7, t::JxlOf({t::JxlExifBox(big), t::Box("xml ", packet)})),
      Selected(8, packet),
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  shotdater::fuzz::WriteSeeds(*argc, *argv, Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is nothing to choose by, and data[0] would read past the input.
  if (size == 0) return 0;
  // The extra value stands for the XMP scan. With eight readers the divisor is 9: byte 8 gives the
  // scan, 9 wraps to the first reader, and 255 gives 3, the CRW reader.
  const std::size_t kind = data[0] % (Kinds().size() + 1);
  ++data;
  // An input of one byte leaves size 0, so the chosen reader or the scan also meets an empty file.
  --size;
  if (kind == Kinds().size()) {
    const auto time = shotdater::exifdate_detail::XmpShotTime(
        std::string_view(reinterpret_cast<const char*>(data), size));
    shotdater::TDateTime parsed;
    // Finding no time is a valid outcome. Otherwise the order matters: local is tested before it
    // is dereferenced, and TryStrToDateTime fills parsed before the comparison reads it.
    Require(!time || (time->local && time->text.size() <= 31 &&
                      shotdater::TryStrToDateTime(time->text, parsed) && parsed == *time->local),
            "an XMP time whose text is not its fields");
    return 0;
  }
  const Kind& chosen = Kinds()[kind];
  shotdater::fuzz::FailureLines lines;
  // Texts are gathered because FuzzReader compares lines, not messages; two messages with one text
  // would count as the same.
  for (const Message line : chosen.lines) lines.insert(shotdater::MessageText(line));
  shotdater::fuzz::FuzzReader(chosen.reader, lines, data, size);
  return 0;
}
