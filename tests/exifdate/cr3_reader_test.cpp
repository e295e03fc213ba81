// The CR3 reader: Canon's layout in both byte orders and with every size form, files that are no
// CR3, every malformed size and offset, a cut at every byte, and how often it reads the file.
// The same table runs over memory and over real files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/photo_work.h"
#include "reader_cases.h"
#include "support/cr3_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"

namespace shotdater::test {
namespace {

// Works on a by-value copy, so a caller's fixture can be patched again and again. The field is
// overwritten in place and the length never changes, so all four bytes from `at` must already lie
// within `bytes`. `bigEndian` has to match the order of the structure being patched.
Bytes PatchedU32(Bytes bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  const Bytes field = OrderWriter(bigEndian).U32(value).Bytes();
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// The two-byte counterpart of PatchedU32, under the same precondition; the cases use it for IFD0's
// entry count.
Bytes PatchedU16(Bytes bytes, std::size_t at, std::uint16_t value, bool bigEndian) {
  const Bytes field = OrderWriter(bigEndian).U16(value).Bytes();
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// Only the major brand follows the parameter. "crx " stays among the compatible brands whatever is
// passed, so the MP4 case built with "isom" shows that a compatible brand alone does not make a
// file a CR3.
Bytes FileType(std::string_view brand = "crx ") {
  return Box("ftyp", OrderWriter(true).Text(brand).U32(1).Text("crx isom").Bytes());
}

// Wraps `content` in a uuid box that carries Canon's identifier. That identifier is what tells it
// from the XMP uuid box used in other cases, since both have the same box type.
Bytes Canon(const Bytes& content, SizeForm form = SizeForm::k32) {
  return Box("uuid", content, form, &kCanonUuid);
}

// The fewest boxes that lead to a date: ftyp, moov, Canon's box, CMT1.
Bytes Minimal(const Bytes& cmt1Box, SizeForm movieForm = SizeForm::k32) {
  return Join({FileType(), Box("moov", Canon(cmt1Box), movieForm)});
}

// Takes the bare TIFF bytes, whereas Minimal takes a CMT1 box already built. The byte order comes
// from the TIFF's own header, so an MM block can go into the default layout.
Bytes WithCmt1(const Bytes& cmt1) {
  return MakeCr3({.cmt1 = cmt1});
}

// A header whose size field says `size`, then `size` bytes that may or may not be there.
Bytes Header(std::string_view type, std::uint32_t size) {
  // Box sizes are big-endian whatever the order of the TIFF inside CMT1, and they count the header
  // itself, so 8 is the least a plain box can state.
  return OrderWriter(true).U32(size).Text(type).Bytes();
}
// A 32-bit size of 1 says that the real size follows the type as 64 bits. The header is then 16
// bytes long, which is why stated sizes of 8 and 15 are both too small.
Bytes Header64(std::string_view type, std::uint64_t size) {
  return OrderWriter(true).U32(1).Text(type).U64(size).Bytes();
}

std::vector<ReaderCase> LayoutCases() {
  const Bytes cmt1 = Box("CMT1", Cmt1Tiff(false));
  // IFD0 not right after the header: the reader follows the header's offset.
  OrderWriter farIfd(true);
  farIfd.Text("MM").U16(42).U32(40).Append(Filler(32, 0));
  farIfd.U16(1).Entry(0x0132, 2, 20, 58).U32(0).Text("2008:10:30 17:03:40").U8(0);
  // Two DateTime entries: the first one counts.
  OrderWriter twice(false);
  twice.Text("II").U16(42).U32(8).U16(2).Entry(0x0132, 2, 20, 38).Entry(0x0132, 2, 20, 58);
  twice.U32(0).Text("2008:10:30 17:03:40").U8(0).Text("2001:02:03 04:05:06").U8(0);
  // A text without a zero byte is cut where CMT1 ends, not read on into CMT2.
  Bytes cut = Cmt1Tiff(false);
  cut.resize(cut.size() - 4);

  Bytes manyBoxes;
  for (int i = 0; i < 63; ++i) manyBoxes = Join({manyBoxes, Box("free", Bytes{})});

  return {
      Ok("camera layout, II", MakeCr3()),
      Ok("camera layout, MM", MakeCr3({.bigEndian = true})),
      Ok("64-bit sizes, II", MakeCr3({.sizes = SizeForm::k64})),
      Ok("64-bit sizes, MM", MakeCr3({.bigEndian = true, .sizes = SizeForm::k64})),
      Ok("thumbnail before CMT1", MakeCr3({.thumbnailBeforeCmt1 = 6000})),
      Ok("mdat to the end of the file", MakeCr3({.lastBoxToEnd = true})),
      Ok("moov to the end of the file", Minimal(cmt1, SizeForm::kToEnd)),
      Ok("the fewest boxes", Minimal(cmt1)),
      Ok("free and XMP boxes before moov",
         Join({FileType(), Box("free", Filler(10)),
               Box("uuid", Filler(20), SizeForm::k32, &kXmpUuid), Box("moov", Canon(cmt1))})),
      Ok("another uuid box before Canon's",
         Join({FileType(), Box("moov", Join({Box("uuid", Filler(8), SizeForm::k32, &kXmpUuid),
                                             Canon(cmt1)}))})),
      Ok("63 boxes before CMT1", Minimal(Join({manyBoxes, cmt1}))),
      Ok("IFD0 away from the header", WithCmt1(farIfd.Bytes())),
      Ok("two DateTime entries", WithCmt1(twice.Bytes())),
      // What is left of a cut text is no time to take.
      Failed("a text cut by CMT1's end", WithCmt1(cut), kReadFailedLater),
      Ok("separators other than ':' stay", WithCmt1(Cmt1Tiff(true, "2008-10-30 17:03:40")),
         "2008-10-30 17:03:40"),
      Failed("no DateTime entry, II", WithCmt1(Cmt1Tiff(false, "", false)), kNoDateCr2),
      Failed("no DateTime entry, MM", WithCmt1(Cmt1Tiff(true, "", false)), kNoDateCr2),
      Failed("no entries", WithCmt1(PatchedU16(Cmt1Tiff(true), kEntryCountAt, 0, true)),
             kNoDateCr2),
  };
}

std::vector<ReaderCase> NotCr3Cases() {
  const Bytes cmt1 = Box("CMT1", Cmt1Tiff(false));
  Bytes nested = Canon(cmt1);
  for (int i = 0; i < 100; ++i) nested = Box("moov", nested);
  Bytes tooMany;
  for (int i = 0; i < 64; ++i) tooMany = Join({tooMany, Box("free", Bytes{})});
  const auto tiffStart = [](std::string_view start) {
    Bytes tiff = Cmt1Tiff(false);
    std::copy(start.begin(), start.end(), tiff.begin());
    return WithCmt1(tiff);
  };

  return {
      Failed("a JPEG", MakeJpeg(), kNotRaw),
      Failed("a CR2", MakeCr2(), kNotRaw),
      Failed("an MP4", Join({FileType("isom"), Box("moov", Canon(cmt1))}), kNotRaw),
      Failed("ftyp without a brand", Join({Box("ftyp", Bytes{'c', 'r'}), Box("moov", Canon(cmt1))}),
             kNotRaw),
      Failed("no moov", Join({FileType(), Box("mdat", Canon(cmt1))}), kNotRaw),
      Failed("only ftyp", FileType(), kNotRaw),
      Failed("no Canon box", Join({FileType(), Box("moov", Box("mvhd", Filler(100)))}), kNotRaw),
      Failed("only another uuid box",
             Join({FileType(), Box("moov", Box("uuid", cmt1, SizeForm::k32, &kXmpUuid))}), kNotRaw),
      Failed("Canon's box outside moov", Join({FileType(), Canon(cmt1), Box("moov", Bytes{})}),
             kNotRaw),
      Failed("Canon's box deeper in moov",
             Join({FileType(), Box("moov", Box("trak", Canon(cmt1)))}), kNotRaw),
      Failed("boxes nested 100 deep", Join({FileType(), nested}), kNotRaw),
      Failed("no CMT1", Minimal(Box("CMT2", Cmt1Tiff(false))), kNotRaw),
      Failed("64 boxes before CMT1", Minimal(Join({tooMany, cmt1})), kNotRaw),
      Failed("CMT1 neither II nor MM", tiffStart("XX"), kNotRaw),
      Failed("CMT1 magic 43", tiffStart("II+"), kNotRaw),
      Failed("II with a big-endian 42", tiffStart(std::string_view("II\0*", 4)), kNotRaw),
      Failed("MM with a little-endian 42", tiffStart("MM*"), kNotRaw),
      Failed("CMT1 shorter than a TIFF header", WithCmt1(Bytes{'I', 'I', 42, 0, 8, 0, 0}), kNotRaw),
      Failed("CMT1 empty", Minimal(Box("CMT1", Bytes{})), kNotRaw),
  };
}

// Sizes that disagree with the box's header, with what holds it, or with the file.
std::vector<ReaderCase> SizeCases() {
  const Bytes tiff = Cmt1Tiff(false);
  const Bytes cmt1 = Box("CMT1", tiff);
  const Bytes canon = Canon(cmt1);
  const auto sized = [](Bytes box, std::uint32_t size) { return PatchedU32(box, 0, size, true); };
  const Bytes movie = Box("moov", canon);
  return {
      Failed("top-level box of size 4", Join({FileType(), Header("free", 4), movie}), kNotRaw),
      Failed("box of size 7 in moov",
             Join({FileType(), Box("moov", Join({Header("free", 7), canon}))}), kNotRaw),
      Failed("box of size 7 in Canon's box", Minimal(Join({Header("CNCV", 7), cmt1})), kNotRaw),
      Failed("CMT1 of size 4", Minimal(sized(cmt1, 4)), kNotRaw),
      Failed("64-bit size 8", Join({FileType(), Header64("free", 8), movie}), kNotRaw),
      Failed("64-bit size 15", Minimal(Join({Header64("CNCV", 15), cmt1})), kNotRaw),
      Failed("uuid box of size 20",
             Join({FileType(), Box("moov", Join({sized(Canon({}), 20), canon}))}), kNotRaw),
      Failed("ftyp of size 7", Join({sized(FileType(), 7), movie}), kNotRaw),
      Failed("a box in moov past moov's end",
             Join({FileType(), Box("moov", Join({Header("free", 10000), canon})), Filler(20000)}),
             kNotRaw),
      Failed(
          "Canon's box past moov's end",
          Join({FileType(), sized(movie, static_cast<std::uint32_t>(canon.size())), Filler(100)}),
          kNotRaw),
      Failed("CMT1 past Canon's box's end",
             Join({FileType(), Box("moov", sized(canon, 40)), Filler(300)}), kNotRaw),
      Failed("CMT1 with a 64-bit size past its box",
             Minimal(Join({Header64("CMT1", 0xFFFFFFFFFFFFFFFFu), tiff})), kNotRaw),
      Failed("ftyp past the file", sized(FileType(), 1000), kCannotRead),
      Failed("moov past the file",
             Join({FileType(), sized(movie, static_cast<std::uint32_t>(movie.size() + 1))}),
             kCannotRead),
      Failed("a box before moov past the file",
             Join({FileType(), Header("free", 0xFFFFFFF0u), movie}), kCannotRead),
      Failed("moov with a 64-bit size of 2^63",
             Join({FileType(), Header64("moov", 0x8000000000000000u), canon}), kCannotRead),
      Failed("moov with a 64-bit size of 2^64 - 1",
             Join({FileType(), Header64("moov", 0xFFFFFFFFFFFFFFFFu), canon}), kCannotRead),
      Failed("a box before moov with a 64-bit size past the file",
             Join({FileType(), Header64("free", 0x100000000u), movie}), kCannotRead),
      Failed("a box of size 0 before moov",
             Join({FileType(), Box("free", Bytes{}, SizeForm::kToEnd), movie}), kNotRaw),
  };
}

// IFD0's offset, its entry count and the date's value offset, each pointing out of CMT1.
std::vector<ReaderCase> OffsetCases() {
  std::vector<ReaderCase> cases;
  for (const bool big : {false, true}) {
    const std::string order = big ? ", MM" : ", II";
    const Bytes tiff = Cmt1Tiff(big);
    const auto size = static_cast<std::uint32_t>(tiff.size());
    for (const std::uint32_t offset : {size, size + 8, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      cases.push_back(Failed("IFD0 at " + std::to_string(offset) + order,
                             WithCmt1(PatchedU32(tiff, kIfd0OffsetAt, offset, big)), kBadExif));
      cases.push_back(Failed("value offset " + std::to_string(offset) + order,
                             WithCmt1(PatchedU32(tiff, kDateValueAt, offset, big)), kBadExif));
    }
    // IFD0 at the last two bytes: its count is there, its entries are not.
    cases.push_back(Failed("IFD0 at CMT1's end" + order,
                           WithCmt1(PatchedU32(tiff, kIfd0OffsetAt, size - 2, big)), kCannotRead));
    cases.push_back(Failed("entry count past CMT1" + order,
                           WithCmt1(PatchedU16(Cmt1Tiff(big, "", false), kEntryCountAt, 1000, big)),
                           kCannotRead));
    cases.push_back(Ok("value offset at CMT1's last byte" + order,
                       WithCmt1(PatchedU32(tiff, kDateValueAt, size - 2, big)), "0"));
  }
  return cases;
}

std::vector<ReaderCase> AllCr3Cases() {
  std::vector<ReaderCase> all;
  for (auto part : {LayoutCases(), NotCr3Cases(), SizeCases(), OffsetCases()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Cr3Reader, EveryCaseFromMemory) {
  ExpectEveryCaseFromMemory(&ReadCr3Date, AllCr3Cases());
}

// Takes the same table as the memory test, so a case that fails in only one of them points to the
// stream beneath the reader and not to its parsing.
TEST(Cr3Reader, EveryCaseFromAFile) {
  ExpectEveryCaseFromFiles(&ReadCr3Date, AllCr3Cases(), ".CR3");
}

TEST(Cr3Reader, NoStreamIsTheFailedOpen) {
  const ReadResult result = ReadPhoto(nullptr, &ReadCr3Date);
  ASSERT_FALSE(result);
  EXPECT_EQ(MessageText(result.Failure()), kCannotOpen);
}

// A file cut anywhere before the end of "moov" has lost some of what its sizes promise; cut
// later, only picture data is missing and the date is still read.
TEST(Cr3Reader, CutAtEveryByte) {
  for (const Cr3Layout& layout :
       {Cr3Layout{}, Cr3Layout{.bigEndian = true}, Cr3Layout{.sizes = SizeForm::k64},
        Cr3Layout{.thumbnailBeforeCmt1 = 6000}}) {
    const Bytes whole = MakeCr3(layout);
    // ftyp and moov are the first two boxes; their 64-bit sizes, when used, follow the type.
    const auto sizeAt = [&](std::size_t at) {
      const bool large = layout.sizes == SizeForm::k64;
      std::uint64_t size = 0;
      for (std::size_t i = 0; i < (large ? 8u : 4u); ++i)
        size = size << 8 | whole[at + (large ? 8 : 0) + i];
      return static_cast<std::size_t>(size);
    };
    const std::size_t fileTypeEnd = sizeAt(0);
    const std::size_t movieEnd = fileTypeEnd + sizeAt(fileTypeEnd);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(testing::Message() << "cut to " << size << " bytes");
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const ReaderCase expected = size >= movieEnd ? Ok("", {})
                                  : size == fileTypeEnd
                                      ? Failed("", {}, kNotRaw)  // a whole file of one ftyp box
                                      : Failed("", {}, kCannotRead);
      ExpectOutcome(expected, ReadFromMemory(&ReadCr3Date, cut));
      if (HasFailure()) return;
    }
  }
}

// A camera's CR3 costs no more reads than a CR2: one block. With CMT1 further in, one more.
TEST(Cr3Reader, ReadCalls) {
  const int cr2 = ReadsFor(&ReadCr2Date, MakeCr2());
  // Pins the baseline itself, so the comparisons below cannot pass by both readers growing slower
  // together.
  EXPECT_EQ(cr2, 1);
  EXPECT_EQ(ReadsFor(&ReadCr3Date, MakeCr3()), cr2);
  EXPECT_EQ(ReadsFor(&ReadCr3Date, MakeCr3({.bigEndian = true, .sizes = SizeForm::k64})), cr2);
  EXPECT_EQ(ReadsFor(&ReadCr3Date, MakeCr3({.thumbnailBeforeCmt1 = 6000})), 2);
}

}  // namespace
}  // namespace shotdater::test
