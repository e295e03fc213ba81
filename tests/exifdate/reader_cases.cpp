/*
 * Builds small JPEG and CR2 files byte by byte, pairs each with the text or failure line its
 * reader must give, and runs readers over them. A file starts with StartOf, gets its IFD0 entries
 * and text appended, and passes through Sealed last, because the JPEG segment length depends on
 * the final size. Other cases are cut or patched copies of a good file. Positions are file
 * positions throughout, and ValueFor turns them into the offsets an entry stores. The table
 * functions return plain vectors, which the runners feed to a reader through a memory stream or a
 * real file. Either way OutcomeOf reduces the result to an Outcome, and ExpectOutcome compares it
 * with the case.
 */
#include "reader_cases.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "base/buffered_read_stream.h"
#include "base/date_parse.h"
#include "base/read_stream.h"
#include "batch/photo_work.h"
#include "platform/photo_file.h"
#include "support/order_writer.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"

namespace shotdater::test {

using namespace std::string_literals;

namespace {

// MakeJpeg and MakeCr2 put the value offset of their one entry here.
constexpr std::size_t kJpegValueAt = 30;
// IFD0 at 16, 2 bytes of entry count, then 8 bytes of tag, type and count put the value offset at
// 26. The JPEG's 30 is the same sum from IFD0 at 20. A change to either fixture's layout before
// that field must be followed here.
constexpr std::size_t kCr2ValueAt = 26;

// Takes its own copy, so one good file can serve many cases. A size above the present one would
// lengthen the file with zero bytes instead of cutting it.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites in place and never changes the length. The checked at() makes a patch that runs past
// the end throw instead of writing outside the buffer.
Bytes Patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> patch) {
  for (std::uint8_t b : patch) bytes.at(at++) = b;
  return bytes;
}

// Writes the low byte first, so it suits only fields of little-endian files. 0x7FFFFFF4 goes in as
// F4 FF FF 7F.
Bytes PatchedU32(Bytes bytes, std::size_t at, std::uint32_t value) {
  return Patched(std::move(bytes), at,
                 {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
}

// Used for case names, so a failing magic or offset can be read off the trace: 0x2A00 gives
// "0x2A00", without leading zeros for small values.
std::string Hex(std::uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << value;
  return text.str();
}

// The two lines differ by the leading mark that only the JPEG's has, so a case shared by both
// kinds must ask here for its line.
const char* NoDateLine(Kind kind) {
  return kind == Kind::kJpeg ? kNoDateJpeg : kNoDateCr2;
}

// Where the value offset of WithDateText's entry lies.
std::size_t DateValueAt(Kind kind) {
  return IfdStart(kind) + 2 + 8;
}

// A JFIF APP0 segment first, the Exif APP1 segment after it.
Bytes JfifThenExif() {
  // The APP0 length 16 counts its own 2 bytes: 2 + 5 for the identifier and its zero + 2 version +
  // 1 unit + 4 density + 2 thumbnail. A wrong sum would send a reader that skips by length to the
  // wrong place. U16(0x0100) in little-endian gives the bytes 00 01, a big-endian density of 1.
  LeWriter w;
  w.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE0).U8(0).U8(16).Text("JFIF").U8(0).U8(1).U8(1).U8(0);
  w.U16(0x0100).U16(0x0100).U8(0).U8(0);
  Bytes bytes = w.Bytes();
  const Bytes exif = MakeJpeg();
  // The first 2 bytes of the camera JPEG are dropped, since the start-of-image marker is already
  // written ahead of APP0.
  bytes.insert(bytes.end(), exif.begin() + 2, exif.end());
  return bytes;
}

// Padded to 60 bytes so that the case fails for lacking the Exif identifier and not for being
// short, as the 11-byte file does.
Bytes Png() {
  LeWriter w;
  w.U8(0x89).Text("PNG").U8(0x0D).U8(0x0A).U8(0x1A).U8(0x0A).U8(0).U8(0).U8(0).U8(13);
  w.Text("IHDR").PadTo(60);
  return w.Bytes();
}

// A TIFF file: IFD0 at offset 8 with one DateTime entry, no CR2 header.
Bytes PlainTiff() {
  // The text lies at 26: 8 bytes of header, 2 of count, 12 of entry and 4 of next-IFD offset.
  // Bytes 8 to 11, where a CR2 has its own header, hold the entry count and the start of the entry
  // here.
  LeWriter w;
  w.Text("II").U16(42).U32(8).U16(1).Entry(kDateTimeTag, kAsciiType, 20, 26).U32(0);
  w.Text("2008:10:30 17:03:40").U8(0);
  return w.Bytes();
}

// A whole file written big-endian, as a Motorola-order camera would.
Bytes BigEndian(Kind kind) {
  // LeWriter writes low bytes first, so 0x2A00 comes out as 00 2A, the big-endian 42. The fields
  // below are written byte by byte for the same reason.
  LeWriter w = StartOf(kind, "MM", 0x2A00);
  // The last 4 are the next-IFD offset, which this file has and WithDateText's does not. For a
  // JPEG the text lies at 20 + 18 = 38 and the entry stores 26; for a CR2 both are 34.
  const std::uint32_t value = ValueFor(kind, IfdStart(kind) + 2 + 12 + 4);
  w.U8(0).U8(1);                    // count 1
  w.U8(0x01).U8(0x32).U8(0).U8(2);  // tag, type
  w.U8(0).U8(0).U8(0).U8(20);       // count
  w.U8(static_cast<std::uint8_t>(value >> 24)).U8(static_cast<std::uint8_t>(value >> 16));
  w.U8(static_cast<std::uint8_t>(value >> 8)).U8(static_cast<std::uint8_t>(value));
  w.U32(0).Text("2008:10:30 17:03:40").U8(0);
  Bytes bytes = Sealed(kind, w);
  if (kind == Kind::kJpeg) bytes = Patched(bytes, 16, {0, 0, 0, 8});  // IFD0's offset, too
  return bytes;
}

}  // namespace

// The empty line is what marks a case as a success for ExpectOutcome. The text may be empty too,
// as for a date value that starts with a zero byte.
ReaderCase Ok(std::string name, Bytes bytes, std::string text) {
  return {std::move(name), std::move(bytes), "", std::move(text)};
}

// The line must not be empty, or ExpectOutcome would expect a success. The empty text holds as
// well: a failed read must leave no date behind.
ReaderCase Failed(std::string name, Bytes bytes, std::string line) {
  return {std::move(name), std::move(bytes), std::move(line), ""};
}

const char* KindName(Kind kind) {
  return kind == Kind::kJpeg ? "JPEG" : "CR2";
}

// Writes 20 bytes for a JPEG and 16 for a CR2, the values IfdStart gives, so the next write is
// IFD0's entry count. The magic is written little-endian whatever the mark says, and so is the
// IFD0 offset: a case that needs it big-endian patches bytes 16 to 19 afterwards.
LeWriter StartOf(Kind kind, std::string_view mark, std::uint16_t magic) {
  LeWriter w;
  if (kind == Kind::kJpeg) {
    // The segment length stays 0 until Sealed fills it in. The two zero bytes are added as
    // characters because a plain literal would end at the first of them.
    w.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE1).U16(0).Text("Exif"s + '\0' + '\0');
    w.Text(mark).U16(magic).U32(8);
  } else {
    w.Text(mark).U16(magic).U32(16).Text("CR").U8(2).U8(0).U32(0);
  }
  return w;
}

// Call it after the last byte is added; bytes added later would lie outside the Exif segment. A
// CR2 comes back unchanged, so callers need not ask for the kind.
Bytes Sealed(Kind kind, Bytes bytes) {
  if (kind == Kind::kJpeg && bytes.size() >= 6) {
    // The length field starts at byte 4 and counts itself, hence size - 4, stored high byte first:
    // a 54-byte file gets 50, the bytes 00 32. The field has 16 bits, so a longer file is capped
    // at 0xFFFF and its tail lies outside the segment.
    const std::size_t length = std::min<std::size_t>(bytes.size() - 4, 0xFFFF);
    bytes[4] = static_cast<std::uint8_t>(length >> 8);
    bytes[5] = static_cast<std::uint8_t>(length);
  }
  return bytes;
}

Bytes Sealed(Kind kind, const LeWriter& w) {
  return Sealed(kind, w.Bytes());
}

std::uint32_t IfdStart(Kind kind) {
  return kind == Kind::kJpeg ? 20 : 16;
}

// A JPEG's offsets count from its TIFF header at byte 12, a CR2's from the start of the file. Text
// at position 34 of a JPEG is therefore stored as 22. A position below 12 would wrap round for a
// JPEG.
std::uint32_t ValueFor(Kind kind, std::uint32_t position) {
  return kind == Kind::kJpeg ? position - 12 : position;
}

// The entry's count is 20 however long the raw text is, so cases with shorter or longer texts also
// show that the reader does not go by that count. No terminating zero is added: a caller that
// wants one puts it in the text.
Bytes WithDateText(Kind kind, std::string_view rawText) {
  LeWriter w = StartOf(kind);
  const std::uint32_t textAt = IfdStart(kind) + 2 + 12;
  w.U16(1).Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, textAt)).Text(rawText);
  return Sealed(kind, w);
}

// The cuts follow the layout: the TIFF header fills bytes 12 to 19, the entry count 20 and 21, the
// first entry 22 to 33. A cut at 33 thus leaves 11 of the entry's 12 bytes. The last case stores
// 0x7FFFFFF4, which with the 12 added for the TIFF header is exactly 2^31.
std::vector<ReaderCase> JpegStepCases() {
  const Bytes jpeg = MakeJpeg();
  return {
      Ok("a camera JPEG", jpeg, "2008/10/30 17:03:40"),
      Failed("empty file", {}, kCannotRead),
      Failed("11 bytes", Truncated(jpeg, 11), kCannotRead),
      Ok("JFIF APP0 first, Exif APP1 after it", JfifThenExif(), "2008/10/30 17:03:40"),
      // The identifier is tested before the markers.
      Failed("PNG file", Png(), kNoExif),
      Failed("identifier without the start-of-image marker", Patched(jpeg, 1, {0xD9}), kNotJpeg),
      // An APP0 segment is passed over whatever it holds; the image data follows it.
      Failed("identifier in an APP0 segment", Patched(jpeg, 3, {0xE0}), kNoExif),
      Failed("ends where the TIFF header begins", Truncated(jpeg, 12), kCannotRead),
      Failed("ends inside the TIFF header", Truncated(jpeg, 19), kCannotRead),
      Failed("neither II nor MM, magic 42 big-endian", Patched(jpeg, 12, {'X', 'Y', 0, 42}),
             kBadExif),
      Failed("ends before the entry count", Truncated(jpeg, 20), kCannotRead),
      Failed("ends inside the entry count", Truncated(jpeg, 21), kCannotRead),
      Failed("ends inside the first entry", Truncated(jpeg, 33), kCannotRead),
      Failed("entry count 0", Patched(jpeg, 20, {0, 0}), kNoDateJpeg),
      Failed("date position 2^31", PatchedU32(jpeg, kJpegValueAt, 0x7FFFFFF4), kBadExif),
  };
}

// The CR2 header's marker lies at bytes 8 and 9 and its version at 10 and 11, so the patches there
// change one property at a time. The first entry fills bytes 18 to 29. Offsets count from the
// file's start, so 2^31 is stored as it is.
std::vector<ReaderCase> Cr2StepCases() {
  const Bytes cr2 = MakeCr2();
  return {
      Ok("a camera CR2", cr2, "2008/10/30 17:03:40"),
      Failed("empty file", {}, kCannotRead),
      Failed("7 bytes", Truncated(cr2, 7), kCannotRead),
      Failed("a JPEG file", MakeJpeg(), kBadExif),
      Failed("ends where the CR2 header begins", Truncated(cr2, 8), kCannotRead),
      Failed("ends inside the CR2 header", Truncated(cr2, 15), kCannotRead),
      Failed("a plain TIFF file", PlainTiff(), kNotRaw),
      Failed("CR2 version 3.0", Patched(cr2, 10, {3}), kNotRaw),
      Failed("CR2 version 2.1", Patched(cr2, 11, {1}), kNotRaw),
      Failed("marker in lower case", Patched(cr2, 8, {'c', 'r'}), kNotRaw),
      Failed("marker C and a zero byte", Patched(cr2, 9, {0}), kNotRaw),
      Failed("ends before the entry count", Truncated(cr2, 16), kCannotRead),
      Failed("ends inside the entry count", Truncated(cr2, 17), kCannotRead),
      Failed("ends inside the first entry", Truncated(cr2, 29), kCannotRead),
      Failed("entry count 0", Patched(cr2, 16, {0, 0}), kNoDateCr2),
      Failed("date position 2^31", PatchedU32(cr2, kCr2ValueAt, 0x80000000), kBadExif),
  };
}

std::vector<ReaderCase> ByteOrderCases(Kind kind) {
  struct Header {
    // A std::string, because the mark of two zero bytes would be empty as a C string.
    std::string mark;
    std::uint16_t magic;
    bool accepted;
  };
  // The accepted rows are those whose mark is II or MM, whatever the magic, or whose magic is
  // exactly 42, whatever the mark. 0x012A has 42 in its low byte alone and is refused, which shows
  // that all 16 bits count.
  const Header headers[] = {
      {"II", 42, true},     {"II", 0xFFFF, true},  {"II", 0x2A00, true},  // magic big-endian
      {"MM", 0x2A00, true},  // a Motorola header over little-endian fields
      {"MM", 0, true},      {"XY", 42, true},      {"\0\0"s, 42, true},
      {"ii", 42, true},     {"XY", 0x2A00, false}, {"IM", 0x012A, false},
      {"MI", 0, false},     {"ii", 0, false},      {"\0\0"s, 0, false},
  };
  std::vector<ReaderCase> cases;
  for (const Header& h : headers) {
    // The JPEG reader reads what "MM" marks big-endian; the CR2 reader reads every field
    // little-endian.
    const bool big = kind == Kind::kJpeg && h.mark == "MM";
    Bytes bytes = StartOf(kind, h.mark, h.magic).Bytes();
    // StartOf wrote the IFD0 offset as 08 00 00 00. A reader going by MM would take that as
    // 0x08000000, so the offset 8 is put in again high byte first.
    if (big) bytes = Patched(bytes, 16, {0, 0, 0, 8});
    OrderWriter rest(big);
    rest.U16(1).Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, IfdStart(kind) + 2 + 12));
    rest.Text("2008:10:30 17:03:40").U8(0);
    bytes.insert(bytes.end(), rest.Bytes().begin(), rest.Bytes().end());
    // Sealed only now, when the entry and the text are in place and the size is final.
    bytes = Sealed(kind, bytes);
    std::string name = "mark ";
    // Zero bytes are spelled out as \0 so that the name stays readable in the test output.
    for (char c : h.mark) name += c == '\0' ? "\\0" : std::string(1, c);
    name += ", magic " + Hex(h.magic);
    cases.push_back(h.accepted ? Ok(name, bytes, "2008/10/30 17:03:40")
                               : Failed(name, bytes, kBadExif));
  }
  if (kind == Kind::kJpeg) {
    cases.push_back(Ok("file written big-endian", BigEndian(kind), "2008/10/30 17:03:40"));
  } else {
    // Read little-endian, the big-endian count 1 is 256 entries, more than the file holds.
    cases.push_back(Failed("file written big-endian", BigEndian(kind), kCannotRead));
  }
  // An "MM" header over little-endian fields: the CR2 reader reads the tag bytes 01 32 as 0x3201,
  // no date entry; the JPEG reader finds IFD0's offset 8 read big-endian far outside the segment.
  LeWriter w = StartOf(kind, "MM", 0x2A00);
  // The tag goes in high byte first while type, count and value offset are little-endian. The 14
  // is the 2-byte count and the 12-byte entry, after which the text begins.
  w.U16(1).U8(0x01).U8(0x32).U16(kAsciiType).U32(20).U32(ValueFor(kind, IfdStart(kind) + 14));
  w.Text("2008:10:30 17:03:40").U8(0);
  cases.push_back(kind == Kind::kJpeg
                      ? Failed("MM header, little-endian fields", Sealed(kind, w), kBadExif)
                      : Failed("MM header, little-endian fields", w.Bytes(), kNoDateCr2));
  return cases;
}

// Positions are taken from the first entry, 12 bytes for each one: with three entries the text
// begins at entries + 36. The next-IFD offset is left out of most files, since the scan is bounded
// by the entry count.
std::vector<ReaderCase> EntryScanCases(Kind kind) {
  const std::uint32_t entries = IfdStart(kind) + 2;
  std::vector<ReaderCase> cases;
  {
    LeWriter w = StartOf(kind);
    w.U16(3).Entry(0x010F, 2, 6, 0).Entry(0x0110, 2, 6, 0);
    w.Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, entries + 36));
    w.Text("2008:10:30 17:03:40").U8(0);
    cases.push_back(Ok("date entry after two others", Sealed(kind, w), "2008/10/30 17:03:40"));
  }
  {
    LeWriter w = StartOf(kind);
    w.U16(2).Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, entries + 24));
    // The second text lies 20 bytes after the first, at 24 + 20 = 44. The texts differ so that the
    // result shows which entry was taken: the first.
    w.Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, entries + 44));
    w.Text("2001:01:01 00:00:00").U8(0).Text("2002:02:02 00:00:00").U8(0);
    cases.push_back(Ok("two date entries", Sealed(kind, w), "2001/01/01 00:00:00"));
  }
  {
    // Type LONG and count 1 would make the value inline; the reader takes it as an offset.
    LeWriter w = StartOf(kind);
    w.U16(1).Entry(kDateTimeTag, 4, 1, ValueFor(kind, entries + 12));
    w.Text("2008:10:30 17:03:40").U8(0);
    cases.push_back(Ok("date entry of type LONG", Sealed(kind, w), "2008/10/30 17:03:40"));
  }
  {
    LeWriter w = StartOf(kind);
    // The count says 1 although a good date entry follows, so a scan that ran past the count would
    // find a date and fail the case.
    w.U16(1).Entry(0x010F, 2, 6, 0);
    w.Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, entries + 24));
    w.Text("2008:10:30 17:03:40").U8(0);
    cases.push_back(Failed("date entry past the count", Sealed(kind, w), NoDateLine(kind)));
  }
  {
    LeWriter w = StartOf(kind);
    w.U16(2).Entry(0x010F, 2, 6, 0).Entry(0x0110, 2, 6, 0).U32(0).PadTo(200);
    cases.push_back(Failed("no date entry", Sealed(kind, w), NoDateLine(kind)));
  }
  {
    LeWriter w = StartOf(kind);
    // The count promises three entries and the file ends after two. That must be reported as a
    // read failure, not as a missing date.
    w.U16(3).Entry(0x010F, 2, 6, 0).Entry(0x0110, 2, 6, 0);
    cases.push_back(Failed("ends before the date entry", Sealed(kind, w), kCannotRead));
  }
  {
    LeWriter w = StartOf(kind);
    // 65535 entries would need 786420 bytes. The scan has to stop at the end of the 5000-byte file
    // rather than trust the count.
    w.U16(0xFFFF).Entry(0x010F, 2, 6, 0).PadTo(5000);
    cases.push_back(Failed("65535 entries, the file ends first", Sealed(kind, w), kCannotRead));
  }
  {
    // The entries run across the first 4 KiB of the file.
    constexpr unsigned kCount = 400;
    LeWriter w = StartOf(kind);
    w.U16(kCount);
    // Writes 399 fillers with tags 0x8000 to 0x818E, none of them the date tag, and leaves the
    // last place for the date entry. That entry starts 4788 bytes after the first one, so a scan
    // that saw only the first block would miss it.
    for (unsigned k = 0; k + 1 < kCount; ++k)
      w.Entry(static_cast<std::uint16_t>(0x8000 + k), 3, 1, 0);
    w.Entry(kDateTimeTag, kAsciiType, 20, ValueFor(kind, entries + 12 * kCount));
    w.Text("2008:10:30 17:03:40").U8(0);
    cases.push_back(Ok("date entry number 399", Sealed(kind, w), "2008/10/30 17:03:40"));
  }
  return cases;
}

std::vector<ReaderCase> DateTextCases(Kind kind) {
  struct Text {
    std::string name;
    std::string raw;
    std::string text;
  };
  // The colons at index 4 and 7 become slashes, but only when another byte follows: "2008:" stays,
  // "2008:1" becomes "2008/1", and "2008:10:" keeps its second colon. Other characters and colons
  // elsewhere are left alone. The text ends at the first zero byte, at the end of the file or
  // after 31 bytes, whichever comes first. Literals with a zero byte need the s suffix to keep it.
  const Text texts[] = {
      {"date and time", "2008:10:30 17:03:40\0"s, "2008/10/30 17:03:40"},
      {"empty", "\0"s, ""},
      {"ends with the file", "2008:10:30 17:03:40", "2008/10/30 17:03:40"},
      {"nothing before the end", "", ""},
      {"5 bytes", "2008:\0"s, "2008:"},
      {"6 bytes", "2008:1\0"s, "2008/1"},
      {"8 bytes", "2008:10:\0"s, "2008/10:"},
      {"9 bytes", "2008:10:3\0"s, "2008/10/3"},
      {"- separators", "2008-10-30 17:03:40\0"s, "2008-10-30 17:03:40"},
      {"- at index 7", "2008:10-30\0"s, "2008/10-30"},
      {"- at index 4", "2008-10:30\0"s, "2008-10/30"},
      {"colons elsewhere", "20:8:10:30\0"s, "20:8/10/30"},
      {"zero byte inside", "2008:10:30\0 17:03:40"s, "2008/10/30"},
      {"bytes of any value", "2008:10:30\xFF\x01\x80\0"s, "2008/10/30\xFF\x01\x80"},
      {"31 bytes", "2008:10:30 17:03:40 ABCDEFGHIJK\0"s, "2008/10/30 17:03:40 ABCDEFGHIJK"},
      {"40 bytes without a zero", "2008:10:30 17:03:40 ABCDEFGHIJKLMNOPQRST",
       "2008/10/30 17:03:40 ABCDEFGHIJK"},
  };
  std::vector<ReaderCase> cases;
  for (const Text& t : texts) {
    // A JPEG's text must begin inside its Exif segment, which here ends with the file; a CR2's
    // file ends before its text.
    if (kind == Kind::kJpeg && t.raw.empty()) {
      cases.push_back(Failed("text " + t.name, WithDateText(kind, t.raw), kBadExif));
    } else if (t.raw.empty()) {
      cases.push_back(Failed("text " + t.name, WithDateText(kind, t.raw), kReadFailedLater));
    } else {
      cases.push_back(Ok("text " + t.name, WithDateText(kind, t.raw), t.text));
    }
  }
  return cases;
}

std::vector<ReaderCase> PositionCases(Kind kind) {
  const Bytes base = WithDateText(kind, "2008:10:30 17:03:40\0"s);
  const auto size = static_cast<std::uint32_t>(base.size());
  const std::size_t valueAt = DateValueAt(kind);
  // Each call patches a fresh copy of the base file, so the cases do not affect one another.
  const auto at = [&](std::uint32_t value) { return PatchedU32(base, valueAt, value); };
  // Subtracted from a wanted position so that both kinds land on the same one: position 2^31 is
  // stored as 0x7FFFFFF4 in a JPEG and as 0x80000000 in a CR2.
  const std::uint32_t jpeg = kind == Kind::kJpeg ? 12 : 0;  // what the JPEG reader adds

  std::vector<ReaderCase> cases = {
      Ok("value offset 0", at(0), "II*"),
      Failed("position 2^31", at(0x80000000 - jpeg), kBadExif),
      Failed("position -1", at(0xFFFFFFFF - jpeg), kBadExif),
      Failed("value offset 0xFFFFFFFF", at(0xFFFFFFFF), kBadExif),
  };
  if (kind == Kind::kCr2) {
    // A CR2's offsets reach its first 2 GiB: past the file's end, the text could not be read.
    cases.push_back(Failed("value offset at the end", at(size), kReadFailedLater));
    cases.push_back(Failed("value offset past the end", at(size + 1000), kReadFailedLater));
    cases.push_back(Failed("position 2^31 - 1", at(0x7FFFFFFF), kReadFailedLater));
  } else {
    // A JPEG's offsets reach the end of its Exif segment, here the end of the file.
    // Outside the segment: bad Exif.
    cases.push_back(Failed("value offset at the end", at(ValueFor(kind, size)), kBadExif));
    // The last byte is the text's terminating zero, so this is the highest offset still inside the
    // segment, and it gives a found but empty text.
    cases.push_back(Ok("value offset at the last byte", at(ValueFor(kind, size - 1)), ""));
    cases.push_back(Failed("value offset past the end", at(ValueFor(kind, size + 1000)), kBadExif));
    cases.push_back(Failed("position 2^31 - 1", at(0x7FFFFFFF - jpeg), kBadExif));
    // Offsets that once wrapped past 2^32 into the file's start.
    for (std::uint32_t i = 0; i < 12; ++i) {
      // Adding 12 in 32 bits would turn these twelve offsets into positions 0 to 11, inside the
      // file. They must fail instead of reading text from there.
      cases.push_back(
          Failed("value offset " + Hex(0xFFFFFFF4u + i), at(0xFFFFFFF4u + i), kBadExif));
    }
  }
  // Text at 4090 has 6 bytes before the 4096 boundary and the rest after it, so it must be joined
  // across a 4 KiB block. Text at 9000 lies wholly beyond the first two blocks.
  for (std::uint32_t position : {4090u, 9000u}) {
    Bytes bytes = PatchedU32(base, valueAt, ValueFor(kind, position));
    // Fills the gap up to the text with zero bytes. Both positions are well past the base file's
    // end, so nothing of it is cut off.
    bytes.resize(position);
    const std::string text = "2008:10:30 17:03:40";
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    cases.push_back(
        Ok("text at " + std::to_string(position), Sealed(kind, bytes), "2008/10/30 17:03:40"));
  }
  return cases;
}

std::vector<ReaderCase> AllCases(Kind kind) {
  std::vector<ReaderCase> all = kind == Kind::kJpeg ? JpegStepCases() : Cr2StepCases();
  for (auto more :
       {ByteOrderCases(kind), EntryScanCases(kind), DateTextCases(kind), PositionCases(kind)})
    all.insert(all.end(), more.begin(), more.end());
  return all;
}

namespace {

ReaderFunction ReaderOf(Kind kind) {
  return kind == Kind::kJpeg ? &ReadJpegDate : &ReadCr2Date;
}

// Fills either the text and time or the lines, never both. The failure is put through Log into a
// recording log, so the tests compare the line as it would be logged and not an error code.
Outcome OutcomeOf(const ReadResult& result) {
  Outcome outcome;
  outcome.found = static_cast<bool>(result);
  if (result) {
    outcome.text = result.Time().text;
    outcome.local = result.Time().local;
  } else {
    RecordingLog log;
    Log(log, result.Failure());
    outcome.lines = log.lines;
  }
  return outcome;
}

}  // namespace

Outcome ReadFromMemory(ReaderFunction reader, const Bytes& bytes) {
  const auto stream = MemoryReadStream(bytes.data(), bytes.size());
  return OutcomeOf(reader(*stream));
}

Outcome ReadFromPath(ReaderFunction reader, const std::string& path) {
  // As the batch reads a photo: through the one open of the photo file, which may fail.
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
  return OutcomeOf(ReadPhoto(photo.get(), reader));
}

Outcome ReadFromMemory(Kind kind, const Bytes& bytes) {
  return ReadFromMemory(ReaderOf(kind), bytes);
}

Outcome ReadFromPath(Kind kind, const std::string& path) {
  return ReadFromPath(ReaderOf(kind), path);
}

namespace {

// A stream over memory that reads as the photo file's stream does and counts its reads.
class CountingStream final : public BufferedReadStream {
 public:
  explicit CountingStream(const Bytes& bytes) : bytes_(bytes) {}
  int reads = 0;
  std::int64_t Length() override { return static_cast<std::int64_t>(bytes_.size()); }

 protected:
  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
    // Counted before the range check, so a request at or past the end, which gives 0 bytes, counts
    // as well.
    ++reads;
    const auto at = static_cast<std::size_t>(offset);
    if (at >= bytes_.size()) return 0;
    // A block that runs over the end is cut to what is left: 4096 bytes asked for at 4096 of a
    // 4110-byte file give 14.
    const std::size_t count = std::min(size, bytes_.size() - at);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), count,
                static_cast<std::uint8_t*>(buffer));
    return count;
  }

 private:
  const Bytes& bytes_;
};

}  // namespace

void ExpectEveryCaseFromMemory(ReaderFunction reader, const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutcome(c, ReadFromMemory(reader, c.bytes));
  }
}

void ExpectEveryCaseFromFiles(ReaderFunction reader, const std::vector<ReaderCase>& cases,
                              const std::string& extension) {
  TempFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ReaderCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Files are named by index because the case names hold spaces, commas and backslashes. The
    // folder lives for the whole loop, and the index keeps the files apart.
    const std::string path = folder.Write("case" + std::to_string(i) + extension, c.bytes);
    ExpectOutcome(c, ReadFromPath(reader, path));
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
}

int ReadsFor(ReaderFunction reader, const Bytes& bytes) {
  CountingStream stream(bytes);
  // A failed read marks the test as failed but does not stop it, so the count is returned in that
  // case too.
  EXPECT_TRUE(reader(stream));
  return stream.reads;
}

void ExpectOutcome(const ReaderCase& expected, const Outcome& outcome) {
  EXPECT_EQ(outcome.found, expected.line.empty());
  if (expected.line.empty()) {
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(outcome.lines.empty()) << "first line: " << outcome.lines.front();
  } else {
    // Comparing whole vectors also catches a second line or a missing one.
    EXPECT_EQ(outcome.lines, std::vector<std::string>{expected.line});
  }
  EXPECT_EQ(outcome.text, expected.text);
  // The text is parsed where it is found, the stamping step takes the value: the two agree.
  TDateTime parsed;
  // Parses the expected text, not the one read, so a wrong text cannot justify its own time. Where
  // the read failed or the text does not parse as a date and time, the outcome must hold no time
  // at all.
  if (outcome.found && TryStrToDateTime(expected.text, parsed)) {
    EXPECT_EQ(outcome.local, parsed) << expected.text;
  } else {
    EXPECT_EQ(outcome.local, std::nullopt) << expected.text;
  }
}

}  // namespace shotdater::test
