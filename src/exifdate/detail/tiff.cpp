#include "exifdate/detail/tiff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "base/calendar.h"
#include "base/date_parse.h"
#include "base/read_stream.h"
#include "platform/local_time.h"

namespace shotdater::exifdate_detail {

namespace {

constexpr std::uint16_t kDateTimeTag = 0x0132;
constexpr std::uint16_t kExifIfdTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::int64_t kEntrySize = 12;

// The entries of one IFD that the step looks at, the first of each tag: where their values lie.
// Of an entry only the last four bytes are used, always as an offset, whatever its type and
// count say.
struct Named {
  bool named = false;
  std::uint32_t at = 0;
  std::uint32_t count = 0;
};

enum class Scan { kRead, kCut, kNoCount };

// Reads the IFD's count and every entry up to it, or up to where the structure ends.
Scan ScanIfd(ReadStream& tiff, ByteOrder order, std::uint32_t at,
             std::initializer_list<std::pair<std::uint16_t, Named*>> wanted) {
  std::array<std::uint8_t, kEntrySize> entry;
  if (!tiff.Seek(at) || !tiff.ReadRecord(entry.data(), 2)) return Scan::kNoCount;
  const unsigned count = Get16(order, entry.data());
  const std::int64_t entries = static_cast<std::int64_t>(at) + 2;
  for (unsigned i = 0; i < count; ++i) {
    if (!tiff.Seek(entries + kEntrySize * i) || !tiff.ReadRecord(entry.data(), entry.size()))
      return Scan::kCut;
    const std::uint16_t tag = Get16(order, entry.data());
    for (const auto& [wantedTag, named] : wanted) {
      if (tag == wantedTag && !named->named)
        *named = {true, Get32(order, entry.data() + 8), Get32(order, entry.data() + 4)};
    }
  }
  return Scan::kRead;
}

// Copies bytes up to a zero byte, the end of the structure or kDateTextMax of them, then turns
// the date separators ":" at index 4 and 7 into "/". Whether the text is a date at all is left
// to the parse that follows. False when the structure ended inside the text: what is there of
// it is no time to take ("2008:10:30 17:0" would read as 17:00).
bool ReadDateText(ReadStream& tiff, DateText& dateText) {
  std::array<char, kDateTextMax> bytes;
  std::size_t size = 0;
  bool whole = true;
  while (size < bytes.size()) {
    char* const from = bytes.data() + size;
    const std::size_t count = tiff.ReadSome(from, bytes.size() - size);
    if (count == 0) {  // the end, or a read error
      whole = false;
      break;
    }
    char* const end = std::find(from, from + count, '\0');
    size += static_cast<std::size_t>(end - from);
    if (end != from + count) break;
  }
  dateText.assign(bytes.data(), size);
  if (dateText.size() > 5 && dateText[4] == ':') dateText[4] = '/';
  if (dateText.size() > 8 && dateText[7] == ':') dateText[7] = '/';
  return whole;
}

// A text that the stamping step can set: a date, with or without its time, in the years a file
// date holds.
bool FileDateHolds(const DateText& text) {
  TDateTime value;
  return text.find('/') != DateText::npos && TryStrToDateTime(text, value) &&
         value.year >= kFirstStampYear && value.year <= kLastStampYear;
}

// One of the times the step may take: its text, when its entry is there and its value lies
// inside the structure.
struct Candidate {
  bool present = false;
  bool outside = false;
  bool cut = false;
  DateText text;
};

Candidate ReadCandidate(ReadStream& tiff, Named entry) {
  Candidate c;
  if (!entry.named) return c;
  c.present = true;
  if (entry.at >= tiff.Length() || !tiff.Seek(entry.at)) {
    c.outside = true;
    return c;
  }
  // Cut when the structure ends before the text its count gives.
  c.cut =
      !ReadDateText(tiff, c.text) && c.text.size() + 1 < std::min<std::uint32_t>(entry.count, 20);
  return c;
}

}  // namespace

bool TiffHeader::Accepted() const {
  const bool intel = bytes[0] == 'I' && bytes[1] == 'I';
  const bool motorola = bytes[0] == 'M' && bytes[1] == 'M';
  return intel || motorola || Le16(bytes.data() + 2) == 42;
}

bool TiffHeader::Strict() const {
  return (bytes[0] == 'I' && bytes[1] == 'I' && Le16(bytes.data() + 2) == 42) ||
         (bytes[0] == 'M' && bytes[1] == 'M' && Be16(bytes.data() + 2) == 42);
}

ByteOrder TiffHeader::Order() const {
  return bytes[0] == 'M' && bytes[1] == 'M' ? ByteOrder::kBig : ByteOrder::kLittle;
}

ReadResult ReadTiffDate(ReadStream& tiff, ByteOrder order, std::uint32_t ifd0, Message notFound) {
  if (ifd0 >= tiff.Length()) return kBadExif;
  Named dateTime, exifIfd;
  const Scan ifd0Scan =
      ScanIfd(tiff, order, ifd0, {{kDateTimeTag, &dateTime}, {kExifIfdTag, &exifIfd}});
  // A structure cut short is read as far as it goes: the entries before the cut still count.
  bool cut = ifd0Scan != Scan::kRead;
  bool outside = false;
  Named original;
  if (exifIfd.named && exifIfd.at >= tiff.Length()) {
    outside = true;
  } else if (exifIfd.named &&
             ScanIfd(tiff, order, exifIfd.at, {{kDateTimeOriginalTag, &original}}) != Scan::kRead) {
    cut = true;
  }

  // The shot time first; an editor's save rewrites DateTime and keeps it.
  Candidate candidates[] = {ReadCandidate(tiff, original), ReadCandidate(tiff, dateTime)};
  for (Candidate& c : candidates) {
    if (c.present && !c.outside && !c.cut && FileDateHolds(c.text))
      return ShotTimeOfText(std::move(c.text));
  }
  // No time a file date holds: the first there is, whose line the stamping step writes.
  for (Candidate& c : candidates) {
    if (!c.present) continue;
    if (c.outside) return kBadExif;
    // The entry was read and its text could not be: the file ended.
    if (c.cut) return kReadFailedLater;
    return ShotTimeOfText(std::move(c.text));
  }
  if (outside) return kBadExif;
  if (cut) return kCannotRead;
  return notFound;
}

bool FindIfd0Entry(ReadStream& tiff, ByteOrder order, std::uint32_t ifd0, std::uint16_t tag,
                   std::uint32_t& at, std::uint32_t& count) {
  Named entry;
  ScanIfd(tiff, order, ifd0, {{tag, &entry}});
  at = entry.at;
  count = entry.count;
  return entry.named;
}

}  // namespace shotdater::exifdate_detail
