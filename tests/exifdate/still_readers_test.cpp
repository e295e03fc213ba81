// The readers of the stills beyond JPEG, HEIF and Canon's raws, over files made in memory: each
// kind's own structure, the order of the times in every reader, and every cut of each file.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/read_stream.h"
#include "exifdate/exifdate.h"
#include "exifdate/still_readers.h"
#include "reader_cases.h"
#include "support/cr3_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/show_datetime.h"
#include "support/still_fixtures.h"

namespace shotdater::test {
namespace {

using Reader = ReadResult (*)(ReadStream&);

// Runs a reader over bytes held in memory. The stream is made from a pointer and a size, so the
// bytes have to stay alive until the reader returns. A temporary such as w.wrap(layout) does,
// since it lasts to the end of the calling expression.
ReadResult ReadBytes(Reader reader, const Bytes& bytes) {
  const auto stream = MemoryReadStream(bytes.data(), bytes.size());
  return reader(*stream);
}

// What a reader gave, as the tests compare it: the local time read, or the failure's message.
struct Outcome {
  // Set for each result the reader gave, even one without a local time. Empty means that the
  // reader failed, and then the failure below counts.
  std::optional<std::string> time;
  // Only filler where a time is set. OutcomeOf and Time both put kCannotRead here, because the
  // defaulted comparison looks at both members and equal times with different fillers would not
  // match.
  Message failure = Message::kCannotRead;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
// GoogleTest picks this up through the argument's type and prints both sides of a failed
// comparison with it. A failure shows as the number of its Message value.
void PrintTo(const Outcome& o, std::ostream* out) {
  if (o.time) {
    *out << *o.time;
  } else {
    *out << "failure " << static_cast<int>(o.failure);
  }
}
// A result whose text could not be turned into a local time becomes "no time: " and that text. No
// expected value has this form, so such a result fails its case and the message shows what was
// read.
Outcome OutcomeOf(const ReadResult& result) {
  if (!result) return {std::nullopt, result.Failure()};
  const ShotTime& time = result.Time();
  return {time.local ? Show(*time.local) : "no time: " + time.text, Message::kCannotRead};
}
// The argument is compared as text, so it has to be written exactly as Show writes a time, with
// dashes in the date.
Outcome Time(const char* shown) {
  return {shown, Message::kCannotRead};
}
Outcome Fails(Message message) {
  return {std::nullopt, message};
}

// One moment in two forms: the text as Exif stores it, with colons in the date, and the text that
// Show makes of it.
constexpr char kShot[] = "2008:10:30 17:03:40";
constexpr char kShotShown[] = "2008-10-30 17:03:40";
// Put where a reader must pass it over for kShot. A result in 2011 tells that the wrong tag or the
// wrong chunk has won.
constexpr char kEdited[] = "2011:03:11 14:46:18";

// Holds DateTimeOriginal and no DateTime, so a reader gets the time only by going on from IFD0 to
// the original time; there is nothing else to fall back on.
Bytes Tiff(bool big = false) {
  return ExifTiff({.bigEndian = big, .dateTime = std::nullopt, .original = kShot});
}
// The structure stays at the very start, so the offsets in it, which count from the TIFF header,
// hold without any change once the image data is appended.
Bytes RawOf(Bytes tiff) {
  return Join({tiff, ImageData()});
}

struct Case {
  const char* name;
  Reader reader;
  Bytes bytes;
  // CutAtEveryByte leaves this empty and holds each whole file to kShotShown itself.
  Outcome expected;
};

// Each kind is tried with its good forms and then with damaged or foreign files, and the message
// tells them apart: a foreign signature gives kNotRaw, kNotTiff, kNotPng, kNotWebp or kNotJxl, a
// broken structure kBadExif, and a container without metadata kNoExif. A raw whose structure is
// sound but holds no date gives kNoDateCr2, a TIFF image kNoDateJpeg.
TEST(StillReaders, EachKindsStructure) {
  // WithMagic's number follows the file's byte order: 0x4F52 is stored as 52 4F under II, which
  // reads "IIRO", and as 4F 52 under MM, which reads "MMOR". In the zTXt that inflates too far,
  // the stated length 2621440 is exactly half of its 5 << 20 = 5242880 hex digits, so the profile
  // contradicts itself nowhere and only its size can have it refused.
  const Case kCases[] = {
      // TIFF-based raws.
      {"NEF-like TIFF II", &ReadTiffRawDate, RawOf(Tiff()), Time(kShotShown)},
      {"PEF-like TIFF MM", &ReadTiffRawDate, RawOf(Tiff(true)), Time(kShotShown)},
      {"IFD0 away from the header", &ReadTiffRawDate,
       RawOf(ExifTiff({.ifd0At = 300, .dateTime = kShot})), Time(kShotShown)},
      {"ORF IIRO", &ReadTiffRawDate, RawOf(WithMagic(Tiff(), 0x4F52)), Time(kShotShown)},
      {"ORF IIRS", &ReadTiffRawDate, RawOf(WithMagic(Tiff(), 0x5352)), Time(kShotShown)},
      {"ORF MMOR", &ReadTiffRawDate, RawOf(WithMagic(Tiff(true), 0x4F52)), Time(kShotShown)},
      {"RW2 IIU, IFD0 without DateTime", &ReadTiffRawDate, RawOf(WithMagic(Tiff(), 0x55)),
       Time(kShotShown)},
      {"a JPEG named as a raw", &ReadTiffRawDate, JpegOf({ExifSegment(Tiff())}),
       Fails(Message::kNotRaw)},
      {"MMU is no raw", &ReadTiffRawDate, RawOf(WithMagic(Tiff(true), 0x55)),
       Fails(Message::kNotRaw)},
      {"raw without a date", &ReadTiffRawDate,
       RawOf(ExifTiff({.dateTime = std::nullopt, .original = std::nullopt})),
       Fails(Message::kNoDateCr2)},
      {"raw shorter than its header", &ReadTiffRawDate, Bytes{'I', 'I', 42, 0},
       Fails(Message::kCannotRead)},
      // TIFF images.
      {"TIFF II", &ReadTiffImageDate, RawOf(Tiff()), Time(kShotShown)},
      {"TIFF MM", &ReadTiffImageDate, RawOf(Tiff(true)), Time(kShotShown)},
      {"TIFF without a date", &ReadTiffImageDate,
       RawOf(ExifTiff({.dateTime = std::nullopt, .original = std::nullopt})),
       Fails(Message::kNoDateJpeg)},
      {"an ORF named TIFF", &ReadTiffImageDate, RawOf(WithMagic(Tiff(), 0x4F52)),
       Fails(Message::kNotTiff)},
      {"a PNG named TIFF", &ReadTiffImageDate, PngOf({}), Fails(Message::kNotTiff)},
      // RAF.
      {"RAF", &ReadRafDate, MakeRaf(JpegOf({ExifSegment(Tiff(true))})), Time(kShotShown)},
      {"RAF, JFIF before Exif", &ReadRafDate, MakeRaf(JpegOf({JfifSegment(), ExifSegment(Tiff())})),
       Time(kShotShown)},
      {"RAF whose preview has no Exif", &ReadRafDate, MakeRaf(JpegOf({JfifSegment()})),
       Fails(Message::kNoExif)},
      {"RAF whose preview lies past the file", &ReadRafDate,
       [] {
         // The start of the file is left alone, so the reader still takes it for a RAF. Only the
         // place of the preview is moved past the end, hence kBadExif and not kNotRaw.
         Bytes raf = MakeRaf(JpegOf({ExifSegment(Tiff())}));
         raf[84] = 0x7F;
         return raf;
       }(),
       Fails(Message::kBadExif)},
      {"not a RAF", &ReadRafDate, RawOf(Tiff()), Fails(Message::kNotRaw)},
      // CRW.
      {"CRW II", &ReadCrwDate, MakeCrw(), Time(kShotShown)},
      {"CRW MM", &ReadCrwDate, MakeCrw(kShotSeconds, true), Time(kShotShown)},
      {"CRW of a clock never set", &ReadCrwDate, MakeCrw(0), Time("1970-01-01 00:00:00")},
      {"CRW without the time record", &ReadCrwDate, CrwOf(CiffHeap({{0x2007, ImageData(64)}})),
       Fails(Message::kNoDateCr2)},
      {"CRW whose table lies outside its heap", &ReadCrwDate,
       [] {
         // A CIFF heap ends with the four-byte offset of its table. This file is little-endian, so
         // the last byte but one is the third of the four, and 0x7F there makes the offset at
         // least 0x7F0000 = 8323072, far outside the heap.
         Bytes crw = MakeCrw();
         crw[crw.size() - 2] = 0x7F;
         return crw;
       }(),
       Fails(Message::kBadExif)},
      {"not a CRW", &ReadCrwDate, RawOf(Tiff()), Fails(Message::kNotRaw)},
      // MRW.
      {"MRW", &ReadMrwDate, MakeMrw(Tiff(true)), Time(kShotShown)},
      {"not an MRW", &ReadMrwDate, RawOf(Tiff()), Fails(Message::kNotRaw)},
      // PNG.
      {"PNG, eXIf before the image", &ReadPngDate, PngOf({PngChunk("eXIf", Tiff(true))}),
       Time(kShotShown)},
      {"PNG, eXIf after the image", &ReadPngDate, PngOf({}, {PngChunk("eXIf", Tiff())}),
       Time(kShotShown)},
      {"PNG, eXIf with the JPEG identifier", &ReadPngDate,
       PngOf({PngChunk("eXIf", Join({Bytes{'E', 'x', 'i', 'f', 0, 0}, Tiff()}))}),
       Time(kShotShown)},
      {"PNG, raw profile in tEXt", &ReadPngDate, PngOf({RawProfileChunk(Tiff(), false)}),
       Time(kShotShown)},
      {"PNG, raw profile in zTXt", &ReadPngDate, PngOf({}, {RawProfileChunk(Tiff(true), true)}),
       Time(kShotShown)},
      {"PNG, eXIf before the raw profile", &ReadPngDate,
       PngOf({RawProfileChunk(ExifTiff({.dateTime = kEdited}), true), PngChunk("eXIf", Tiff())}),
       Time(kShotShown)},
      {"PNG, XMP alone", &ReadPngDate,
       PngOf({XmpChunk(XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40'\n"))}), Time(kShotShown)},
      {"PNG without metadata", &ReadPngDate, PngOf({}), Fails(Message::kNoExif)},
      // 5 MiB of hex from a few kilobytes: refused, never inflated whole.
      {"PNG, a zTXt that inflates past its bound", &ReadPngDate,
       PngOf({PngChunk("zTXt", Join({Bytes{'R', 'a', 'w', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e',
                                           ' ', 't', 'y', 'p', 'e', ' ', 'e', 'x', 'i', 'f', 0, 0},
                                     Deflated("\nexif\n 2621440\n" + std::string(5 << 20, '0'))}))}),
       Fails(Message::kBadExif)},
      {"PNG, a zTXt that is no zlib stream", &ReadPngDate,
       PngOf({PngChunk("zTXt", Join({Bytes{'R', 'a', 'w', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e',
                                           ' ', 't', 'y', 'p', 'e', ' ', 'e', 'x', 'i', 'f', 0, 0},
                                     Bytes(64, 0x33)}))}),
       Fails(Message::kBadExif)},
      {"PNG, a raw profile that is no hex", &ReadPngDate,
       PngOf({PngChunk("tEXt", Join({Bytes{'R', 'a', 'w', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e',
                                           ' ', 't', 'y', 'p', 'e', ' ', 'e', 'x', 'i', 'f', 0},
                                     Bytes{'\n', 'e', 'x', 'i', 'f', '\n', '4', '\n', 'z', 'z'}}))}),
       Fails(Message::kBadExif)},
      {"PNG, a chunk longer than 2^31 - 1", &ReadPngDate,
       [] {
         // The signature takes 8 bytes and IHDR 4 + 4 + 13 + 4 = 25, so the next chunk begins at
         // 33. Its length of 3 is big-endian, and 0x80 in the first byte turns it into 2^31 + 3,
         // above the largest length PNG allows.
         Bytes png = PngOf({PngChunk("tEXt", Bytes{'a', 0, 'b'})});
         png[33] = 0x80;  // the tEXt chunk's length, after the signature and IHDR
         return png;
       }(),
       Fails(Message::kBadExif)},
      {"not a PNG", &ReadPngDate, RawOf(Tiff()), Fails(Message::kNotPng)},
      // WebP.
      {"WebP, EXIF", &ReadWebpDate, WebpOf({WebpChunk("EXIF", Tiff())}), Time(kShotShown)},
      {"WebP, EXIF with the JPEG identifier", &ReadWebpDate,
       WebpOf({WebpChunk("EXIF", Join({Bytes{'E', 'x', 'i', 'f', 0, 0}, Tiff(true)}))}),
       Time(kShotShown)},
      {"WebP, XMP alone", &ReadWebpDate,
       WebpOf({WebpChunk("XMP ",
                         [] {
                           // The packet needs a name because both iterators must come from the
                           // same string; two calls of XmpPacket would give iterators into two
                           // different ones.
                           const std::string p =
                               XmpPacket("  exif:DateTimeOriginal='2008-10-30T17:03:40'\n");
                           return Bytes(p.begin(), p.end());
                         }())}),
       Time(kShotShown)},
      {"WebP without metadata", &ReadWebpDate, WebpOf({}), Fails(Message::kNoExif)},
      {"not a WebP", &ReadWebpDate, PngOf({}), Fails(Message::kNotWebp)},
      // JPEG XL.
      {"JPEG XL, Exif box", &ReadJxlDate, JxlOf({JxlExifBox(Tiff(true))}), Time(kShotShown)},
      {"JPEG XL, XMP box alone", &ReadJxlDate,
       JxlOf({Box("xml ",
                  [] {
                    const std::string p =
                        XmpPacket("  photoshop:DateCreated='2008-10-30T17:03:40'\n");
                    return Bytes(p.begin(), p.end());
                  }())}),
       Time(kShotShown)},
      {"JPEG XL, Exif compressed by brotli", &ReadJxlDate,
       JxlOf({Box("brob", Join({Bytes{'E', 'x', 'i', 'f'}, Bytes(20, 0x11)}))}),
       Fails(Message::kNoExif)},
      {"JPEG XL, a bare codestream", &ReadJxlDate, Bytes{0xFF, 0x0A, 0xFA, 0x1F},
       Fails(Message::kNoExif)},
      {"not a JPEG XL", &ReadJxlDate, PngOf({}), Fails(Message::kNotJxl)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // EXPECT and not ASSERT, so that one failing kind does not hide the cases after it.
    EXPECT_EQ(OutcomeOf(ReadBytes(c.reader, c.bytes)), c.expected);
  }
}

// Every reader with a TIFF structure inside, wrapped around the structure of the layout.
struct Wrapper {
  // Names the container in the trace of a failed case.
  const char* kind;
  Reader reader;
  // Makes a complete file with the layout's times in it. A container that exists in one form only
  // may overrule the rest of the layout, as CR2 and RW2 do with the byte order.
  std::function<Bytes(const TiffLayout&)> wrap;
};
// Takes the layout by value, since it changes its own copy and the caller goes on using the
// original.
Bytes Cr2Of(TiffLayout layout) {
  // Canon's fixed layout: little-endian, IFD0 at 16, "CR" and version 2.0 at 8.
  layout.bigEndian = false;
  // The TIFF header ends at byte 8, so an IFD0 at 16 leaves bytes 8 to 15 free. The marks written
  // below would otherwise overwrite the directory.
  layout.ifd0At = 16;
  Bytes cr2 = ExifTiff(layout);
  cr2[8] = 'C';
  cr2[9] = 'R';
  cr2[10] = 2;
  return RawOf(cr2);
}
// The one list behind both DateOrderInEveryReader and CutAtEveryByte: a container added here is
// put through all the date orders and all the cuts. Each entry must therefore yield the time of
// the layout it is given, whatever else the file holds.
std::vector<Wrapper> Wrappers() {
  return {
      {"JPEG", &ReadJpegDate,
       [](const TiffLayout& l) { return JpegOf({ExifSegment(ExifTiff(l))}); }},
      {"MPO", &ReadJpegDate,
       [](const TiffLayout& l) {
         // Two JPEGs one after the other. Only the first takes the layout; the second keeps the
         // fixture's defaults, so the expected times hold only if the reader goes by the first
         // picture.
         return Join({JpegOf({ExifSegment(ExifTiff(l))}), JpegOf({ExifSegment(ExifTiff())})});
       }},
      {"HEIF", &ReadHeifDate, [](const TiffLayout& l) { return MakeHeif({.tiff = ExifTiff(l)}); }},
      {"AVIF", &ReadHeifDate,
       [](const TiffLayout& l) {
         // Read by the same reader as HEIF. Only the brands differ, so this entry checks that an
         // AVIF brand is accepted.
         return MakeHeif(
             {.majorBrand = "avif", .compatible = {"mif1", "avif", "miaf"}, .tiff = ExifTiff(l)});
       }},
      {"CR2", &ReadCr2Date, &Cr2Of},
      {"CR3", &ReadCr3Date, [](const TiffLayout& l) { return MakeCr3({.cmt1 = ExifTiff(l)}); }},
      {"TIFF raw", &ReadTiffRawDate, [](const TiffLayout& l) { return RawOf(ExifTiff(l)); }},
      {"ORF", &ReadTiffRawDate,
       [](const TiffLayout& l) { return RawOf(WithMagic(ExifTiff(l), 0x4F52)); }},
      {"RW2", &ReadTiffRawDate,
       [](TiffLayout l) {
         // RW2 exists here as II only: EachKindsStructure expects the same magic under MM to be
         // refused with kNotRaw. The MM round of the tests therefore repeats the II file.
         l.bigEndian = false;
         return RawOf(WithMagic(ExifTiff(l), 0x55));
       }},
      {"TIFF", &ReadTiffImageDate, [](const TiffLayout& l) { return RawOf(ExifTiff(l)); }},
      {"RAF", &ReadRafDate,
       [](const TiffLayout& l) { return MakeRaf(JpegOf({ExifSegment(ExifTiff(l))})); }},
      {"MRW", &ReadMrwDate, [](const TiffLayout& l) { return MakeMrw(ExifTiff(l)); }},
      {"PNG eXIf", &ReadPngDate,
       [](const TiffLayout& l) { return PngOf({PngChunk("eXIf", ExifTiff(l))}); }},
      {"PNG zTXt", &ReadPngDate,
       [](const TiffLayout& l) { return PngOf({RawProfileChunk(ExifTiff(l), true)}); }},
      {"WebP", &ReadWebpDate,
       [](const TiffLayout& l) { return WebpOf({WebpChunk("EXIF", ExifTiff(l))}); }},
      {"JPEG XL", &ReadJxlDate,
       [](const TiffLayout& l) { return JxlOf({JxlExifBox(ExifTiff(l))}); }},
  };
}

// DateTimeOriginal first, then DateTime: the first that holds a time a file date can take.
TEST(StillReaders, DateOrderInEveryReader) {
  // A time before 1980, blanks and zeros are all passed over when the other tag holds a usable
  // time. When neither does, the result is still a time and not a failure: of 1970 in DateTime and
  // 1975 in DateTimeOriginal, the 1975 one is given, since DateTimeOriginal comes first.
  const struct {
    const char* name;
    // An empty optional leaves the tag out of the file, which is a different case from a tag that
    // is present with blanks or zeros in it.
    std::optional<std::string> dateTime, original;
    Outcome expected;
  } kOrders[] = {
      {"DateTimeOriginal alone", std::nullopt, kShot, Time(kShotShown)},
      {"DateTime alone", kShot, std::nullopt, Time(kShotShown)},
      {"both the same", kShot, kShot, Time(kShotShown)},
      {"an edit's DateTime", kEdited, kShot, Time(kShotShown)},
      {"DateTimeOriginal before 1980", kShot, "1970:01:01 00:03:27", Time(kShotShown)},
      {"DateTime before 1980 (a Parrot camera)", "1970:01:01 00:03:27", kShot, Time(kShotShown)},
      {"DateTimeOriginal no date", kShot, "    :  :     :  :  ", Time(kShotShown)},
      {"DateTimeOriginal of zeros", kShot, "0000:00:00 00:00:00", Time(kShotShown)},
      {"neither holdable: the first present", "1970:01:01 00:03:27", "1975:05:05 10:00:00",
       Time("1975-05-05 10:00:00")},
  };
  // 16 containers, 2 byte orders and 9 orders of the dates make 288 files. The trace names all
  // three, because the same expected time recurs in most of them.
  for (const Wrapper& w : Wrappers()) {
    for (bool big : {false, true}) {
      for (const auto& order : kOrders) {
        SCOPED_TRACE(std::string(w.kind) + (big ? " MM, " : " II, ") + order.name);
        const TiffLayout layout{
            .bigEndian = big, .dateTime = order.dateTime, .original = order.original};
        EXPECT_EQ(OutcomeOf(ReadBytes(w.reader, w.wrap(layout))), order.expected);
      }
    }
  }
}

// A file cut at any byte: a time, the one of the whole file, or a failure; never anything else.
// Where the cut leaves the date, the time is read.
TEST(StillReaders, CutAtEveryByte) {
  std::vector<Case> files;
  // Without a DateTime there is no second time to fall back on, so a cut that loses
  // DateTimeOriginal can only end in a failure.
  const TiffLayout layout{.dateTime = std::nullopt, .original = kShot};
  for (const Wrapper& w : Wrappers()) files.push_back({w.kind, w.reader, w.wrap(layout), {}});
  // Not among the wrappers, because a CRW keeps its time as a number of seconds in a record of its
  // own and has no TIFF structure to take a layout.
  files.push_back({"CRW", &ReadCrwDate, MakeCrw(), {}});
  const std::string xmp = XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40'\n");
  files.push_back(
      {"WebP XMP", &ReadWebpDate, WebpOf({WebpChunk("XMP ", Bytes(xmp.begin(), xmp.end()))}), {}});
  files.push_back(
      {"JPEG XL XMP", &ReadJxlDate, JxlOf({Box("xml ", Bytes(xmp.begin(), xmp.end()))}), {}});
  // The Exif is there but holds no time, so the reader has to go on to the XMP item. The cuts then
  // run through both.
  files.push_back({"HEIF XMP",
                   &ReadHeifDate,
                   MakeHeif({.tiff = ExifTiff({.dateTime = std::nullopt}), .xmp = xmp}),
                   {}});
  files.push_back({"PNG XMP",
                   &ReadPngDate,
                   PngOf({XmpChunk(XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40'\n"))}),
                   {}});
  for (const Case& c : files) {
    SCOPED_TRACE(c.name);
    const Outcome whole = OutcomeOf(ReadBytes(c.reader, c.bytes));
    // Checked before any cut: if the whole file were not read, every cut could fail as well and
    // the loop would pass without showing anything.
    ASSERT_EQ(whole, Time(kShotShown));
    // Starts with the empty file and stops one byte short of the whole, which has just been
    // checked.
    for (std::size_t size = 0; size < c.bytes.size(); ++size) {
      const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(size));
      const Outcome got = OutcomeOf(ReadBytes(c.reader, cut));
      // A failure is accepted whatever its message. A result without a local time also counts as a
      // time here, because OutcomeOf gives it a text, so a date read in half is caught by the
      // comparison.
      if (got.time) {
        EXPECT_EQ(got, whole) << "cut at " << size;
      }
      // Fewer bytes than a TIFF header alone takes, so a time from them could not have come from
      // the file.
      if (size < 8) {
        EXPECT_FALSE(got.time) << "cut at " << size;
      }
    }
  }
}

// A file whose time lies in its first 4 KiB costs one read, as a camera's JPEG does; one whose
// metadata follows megabytes of image data two, wherever it lies; a CRW, whose heaps' tables
// lie at their ends, two.
TEST(StillReaders, ReadCalls) {
  const Bytes tiff = Tiff();
  // 2 << 20 is 2 MiB, far beyond the first 4 KiB, so metadata placed after it cannot arrive with
  // the first read.
  const Bytes image(2 << 20, 0x5A);
  const struct {
    const char* name;
    Reader reader;
    Bytes bytes;
    // An upper bound. MakeCrw's small file is held to one read although its tables lie at the ends
    // of the heaps; only with the 2 MiB image in front of them is a second one granted.
    int most;
  } kFiles[] = {
      {"NEF", &ReadTiffRawDate, Join({tiff, image}), 1},
      {"ORF", &ReadTiffRawDate, Join({WithMagic(tiff, 0x4F52), image}), 1},
      {"TIFF", &ReadTiffImageDate, Join({tiff, image}), 1},
      {"RAF", &ReadRafDate, MakeRaf(Join({JpegOf({ExifSegment(tiff)}), image})), 1},
      {"MRW", &ReadMrwDate, Join({MakeMrw(tiff), image}), 1},
      {"CRW", &ReadCrwDate, MakeCrw(), 1},
      {"CRW, the image first", &ReadCrwDate,
       CrwOf(CiffHeap(
           {{0x2005, image},
            {0x300A, CiffHeap({{0x0805, Bytes(14, 'C')}, {0x180E, CiffTime(kShotSeconds)}})}})),
       2},
      {"PNG", &ReadPngDate, PngOf({PngChunk("eXIf", tiff)}, {PngChunk("IDAT", image)}), 1},
      {"WebP, EXIF after the image", &ReadWebpDate,
       WebpOf({WebpChunk("VP8 ", image), WebpChunk("EXIF", tiff)}), 2},
      {"JPEG XL, Exif after the codestream", &ReadJxlDate,
       JxlOf({Box("jxlp", image), JxlExifBox(tiff)}), 2},
      {"AVIF", &ReadHeifDate,
       MakeHeif({.majorBrand = "avif", .compatible = {"mif1", "avif"}, .imageSize = 2 << 20}), 2},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.name);
    // A reader that comes to need fewer reads still passes; one more than the bound fails.
    EXPECT_LE(ReadsFor(f.reader, f.bytes), f.most);
  }
}

}  // namespace
}  // namespace shotdater::test
