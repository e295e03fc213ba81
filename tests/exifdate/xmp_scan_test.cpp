// The shot time of an XMP packet: which property, in which form, which values; and the XMP of
// every container that keeps one, where its Exif holds no time.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/date_parse.h"
#include "base/read_stream.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/exifdate.h"
#include "exifdate/still_readers.h"
#include "support/heif_fixtures.h"
#include "support/show_datetime.h"
#include "support/still_fixtures.h"

namespace shotdater::test {
namespace {

using exifdate_detail::XmpShotTime;

// The time as the tests show it, with the instant where the packet named a zone.
std::string Shown(const std::optional<ShotTime>& time) {
  // The scan found no usable property. ShownOf never gets this answer, since it passes a time that
  // exists.
  if (!time) return "none";
  // The text reads as the fields do, as every reader's text.
  TDateTime parsed;
  // The test for a local time has to come first, because the last comparison dereferences it. The
  // sentence returned matches no expected value, so a text that disagrees with its fields fails
  // the case even when the fields are right.
  if (!time->local || !TryStrToDateTime(time->text, parsed) || parsed != *time->local)
    return "a text that is not its fields: " + time->text;
  std::string shown = Show(*time->local);
  // The instant is in seconds since 1970 in UTC. As it is part of the compared text, an instant
  // missing or given without need fails the case too.
  if (time->instant) shown += " @" + std::to_string(*time->instant);
  return shown;
}

// Without an "@" part, so a case that expects this also demands that no instant was set: a packet
// that names no zone must not be given one.
constexpr char kLocal[] = "2008-10-30 17:03:40";
// 2008-10-30 17:03:40 at +09:00 is 08:03:40 UTC.
constexpr char kTokyo[] = "2008-10-30 17:03:40 @1225353820";

// The properties rank as exif:DateTimeOriginal, xmp:CreateDate, photoshop:DateCreated, wherever
// they stand in the packet. A value that is no date, or lies before 1980, does not end the search
// but hands over to the next property.
TEST(XmpScan, PropertiesFormsAndValues) {
  // A zone never shifts the local time: 08:03:40Z stays 08:03:40 and 17:03:40+09:00 stays
  // 17:03:40, yet both give the instant 1225353820. A fraction is dropped, so 40.25 seconds give
  // that instant as well. Absent seconds count as zero, and so does the whole time of day after a
  // date alone.
  const struct {
    const char* name;
    std::string packet;
    std::string shown;
  } kCases[] = {
      {"xmp:CreateDate attribute", XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40'\n"), kLocal},
      {"double quotes, spaces around =", XmpPacket("  xmp:CreateDate = \"2008-10-30T17:03:40\"\n"),
       kLocal},
      {"exif:DateTimeOriginal first",
       XmpPacket("  xmp:CreateDate='2011-03-11T14:46:18'\n"
                 "  exif:DateTimeOriginal='2008-10-30T17:03:40'\n"),
       kLocal},
      {"xmp:CreateDate before photoshop:DateCreated",
       XmpPacket("  photoshop:DateCreated='2011-03-11'\n  xmp:CreateDate='2008-10-30T17:03:40'\n"),
       kLocal},
      {"photoshop:DateCreated, a date alone", XmpPacket("  photoshop:DateCreated='2008-10-30'\n"),
       "2008-10-30 00:00:00"},
      {"element form",
       "<x:xmpmeta><rdf:RDF><rdf:Description>\n"
       "<exif:DateTimeOriginal>2008-10-30T17:03:40</exif:DateTimeOriginal>\n"
       "</rdf:Description></rdf:RDF></x:xmpmeta>",
       kLocal},
      {"element with spaces around the value",
       "<rdf:Description><xmp:CreateDate>\n  2008-10-30T17:03:40\n</xmp:CreateDate>", kLocal},
      {"a zone: that instant", XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40+09:00'\n"), kTokyo},
      {"Z", XmpPacket("  xmp:CreateDate='2008-10-30T08:03:40Z'\n"),
       "2008-10-30 08:03:40 @1225353820"},
      {"a fraction and a zone", XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40.25+09:00'\n"),
       kTokyo},
      {"minutes without seconds", XmpPacket("  xmp:CreateDate='2008-10-30T17:03'\n"),
       "2008-10-30 17:03:00"},
      {"Exif's own form copied", XmpPacket("  xmp:CreateDate='2008:10:30 17:03:40'\n"), kLocal},
      {"before 1980: the next property",
       XmpPacket("  exif:DateTimeOriginal='1970-01-01T00:00:00'\n"
                 "  xmp:CreateDate='2008-10-30T17:03:40'\n"),
       kLocal},
      {"no date: the next property",
       XmpPacket("  exif:DateTimeOriginal='garbage'\n  xmp:CreateDate='2008-10-30T17:03:40'\n"),
       kLocal},
      {"a longer name is another property",
       XmpPacket("  xmp:CreateDateX='2011-03-11T14:46:18'\n"
                 "  xmp:CreateDate='2008-10-30T17:03:40'\n"),
       kLocal},
      {"another prefix's CreateDate", XmpPacket("  xmpX:CreateDate='2008-10-30T17:03:40'\n"),
       "none"},
      {"xmp:ModifyDate alone", XmpPacket("  xmp:ModifyDate='2008-10-30T17:03:40'\n"), "none"},
      {"a year alone", XmpPacket("  xmp:CreateDate='2008'\n"), "none"},
      {"day 32", XmpPacket("  xmp:CreateDate='2008-10-32T17:03:40'\n"), "none"},
      {"29 February of a leap year", XmpPacket("  xmp:CreateDate='2008-02-29T17:03:40'\n"),
       "2008-02-29 17:03:40"},
      {"29 February of another", XmpPacket("  xmp:CreateDate='2009-02-29T17:03:40'\n"), "none"},
      {"hour 24", XmpPacket("  xmp:CreateDate='2008-10-30T24:00:00'\n"), "none"},
      {"junk after the time", XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40 junk'\n"), "none"},
      {"an unclosed value", "<rdf:Description xmp:CreateDate='2008-10-30T17:03:40", "none"},
      {"an unclosed element", "<xmp:CreateDate>2008-10-30T17:03:40", "none"},
      {"an empty packet", "", "none"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(XmpShotTime(c.packet)), c.shown);
  }
}

using Reader = ReadResult (*)(ReadStream&);

// Goes through a whole container where the test above calls the scan directly. A failure becomes
// text with the number of its message, so that times and failures fit the same column of the
// table.
std::string ShownOf(Reader reader, const Bytes& bytes) {
  const auto stream = MemoryReadStream(bytes.data(), bytes.size());
  const ReadResult result = reader(*stream);
  if (!result) return "failure " + std::to_string(static_cast<int>(result.Failure()));
  return Shown(result.Time());
}

Bytes PacketBytes(const std::string& packet) {
  return Bytes(packet.begin(), packet.end());
}

// A TIFF with IFD0's XMP entry (tag 700) and no date: the packet after IFD0.
Bytes TiffWithXmp(const std::string& packet) {
  // False for little-endian, which has to agree with the "II" written next.
  OrderWriter w(false);
  w.Text("II").U16(42).U32(8).U16(1);
  // The packet begins after the header (8), the entry count (2), the one entry (12) and the offset
  // of the next IFD (4), so at 26. It has to be longer than four bytes, since TIFF keeps shorter
  // values in the entry itself.
  w.Entry(700, 7, static_cast<std::uint32_t>(packet.size()), 8 + 2 + 12 + 4).U32(0).Text(packet);
  return w.Bytes();
}

TEST(XmpScan, EveryContainersPacketWhereTheExifHoldsNoTime) {
  // The zone makes the source visible: only this packet can give a time with an instant, so kTokyo
  // proves that the XMP was used.
  const std::string packet = XmpPacket("  xmp:CreateDate='2008-10-30T17:03:40+09:00'\n");
  const Bytes noDate = ExifTiff({.dateTime = std::nullopt, .original = std::nullopt});
  // Present but no time. A reader has to treat it like a missing tag and go on to the next source.
  const Bytes zeros = ExifTiff({.dateTime = "0000:00:00 00:00:00"});
  // Another year than the packet's, so the result tells whether the Exif or the XMP has won.
  const Bytes shot = ExifTiff({.dateTime = "2011:03:11 14:46:18"});
  // XMP shares the marker 0xE1 with Exif and is known by the identifier in front of it. That is 28
  // characters and a closing zero byte; the length 29 is passed because the string would otherwise
  // end before the zero.
  const Bytes xmpSegment = Segment(
      0xE1,
      Join({PacketBytes(std::string("http://ns.adobe.com/xap/1.0/\0", 29)), PacketBytes(packet)}));
  // Exif wins wherever it holds a time, and XMP is asked only after it. In a PNG the raw profile
  // counts as Exif too, so it supplies the time when eXIf holds zeros. If no source has a time,
  // the JPEG reader reports kNoDateJpeg.
  const struct {
    const char* name;
    Reader reader;
    Bytes bytes;
    std::string shown;
  } kCases[] = {
      {"JPEG, XMP alone", &ReadJpegDate, JpegOf({JfifSegment(), xmpSegment}), kTokyo},
      {"JPEG, Exif without a date, then XMP", &ReadJpegDate,
       JpegOf({ExifSegment(noDate), xmpSegment}), kTokyo},
      {"JPEG, Exif of zeros, then XMP", &ReadJpegDate, JpegOf({ExifSegment(zeros), xmpSegment}),
       kTokyo},
      {"JPEG, the Exif time wins", &ReadJpegDate, JpegOf({ExifSegment(shot), xmpSegment}),
       "2011-03-11 14:46:18"},
      {"JPEG, no time anywhere", &ReadJpegDate, JpegOf({ExifSegment(noDate), XmpSegment()}),
       "failure " + std::to_string(static_cast<int>(Message::kNoDateJpeg))},
      {"TIFF, tag 700", &ReadTiffImageDate, TiffWithXmp(packet), kTokyo},
      {"HEIF, the XMP item", &ReadHeifDate, MakeHeif({.tiff = noDate, .xmp = packet}), kTokyo},
      {"PNG, iTXt after eXIf without a date", &ReadPngDate,
       PngOf({PngChunk("eXIf", noDate), XmpChunk(packet)}), kTokyo},
      {"PNG, eXIf of zeros, then iTXt", &ReadPngDate,
       PngOf({PngChunk("eXIf", zeros), XmpChunk(packet)}), kTokyo},
      {"PNG, eXIf of zeros, the raw profile's time", &ReadPngDate,
       PngOf({PngChunk("eXIf", zeros), RawProfileChunk(shot, true)}), "2011-03-11 14:46:18"},
      {"WebP, EXIF of zeros, then XMP", &ReadWebpDate,
       WebpOf({WebpChunk("EXIF", zeros), WebpChunk("XMP ", PacketBytes(packet))}), kTokyo},
      {"JPEG XL, Exif of zeros, then xml", &ReadJxlDate,
       JxlOf({JxlExifBox(zeros), Box("xml ", PacketBytes(packet))}), kTokyo},
      {"WebP, XMP after EXIF without a date", &ReadWebpDate,
       WebpOf({WebpChunk("EXIF", noDate), WebpChunk("XMP ", PacketBytes(packet))}), kTokyo},
      {"JPEG XL, xml after Exif without a date", &ReadJxlDate,
       JxlOf({JxlExifBox(noDate), Box("xml ", PacketBytes(packet))}), kTokyo},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownOf(c.reader, c.bytes), c.shown);
  }
}

}  // namespace
}  // namespace shotdater::test
