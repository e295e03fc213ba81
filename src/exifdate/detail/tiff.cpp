#include "exifdate/detail/tiff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/read_stream.h"

namespace shotdater::exifdate_detail {

namespace {

constexpr std::uint16_t kDateTimeTag = 0x0132;
constexpr std::uint16_t kExifIfdTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::int64_t kEntrySize = 12;

struct ExifIfd {
  bool named = false;
  std::uint32_t at = 0;
};

// The entries of one IFD, looked at one after another. Tag, type and count are read from each
// entry; of the entry a reader wants only the last four bytes are used, always as an offset,
// whatever its type and count say. The Exif IFD's offset is noted on the way, wherever it lies.
class IfdEntries {
 public:
  IfdEntries(ReadStream& tiff, ByteOrder order) : tiff_(tiff), order_(order) {}

  // Reads the entry count of the IFD at the offset; false when it cannot be read.
  bool Open(std::uint32_t at) {
    std::array<std::uint8_t, 2> count;
    if (!tiff_.Seek(at) || !tiff_.ReadRecord(count.data(), count.size())) return false;
    count_ = Get16(order_, count.data());
    entries_ = static_cast<std::int64_t>(at) + 2;
    return true;
  }

  enum class Scan { kFound, kNotFound, kShortRead };
  // Reads on from the entry after the last one read, up to the first with the tag.
  Scan FindNext(std::uint16_t tag, std::uint32_t& value) {
    std::array<std::uint8_t, kEntrySize> entry;
    while (next_ < count_) {
      if (!tiff_.Seek(entries_ + kEntrySize * next_) ||
          !tiff_.ReadRecord(entry.data(), entry.size()))
        return Scan::kShortRead;
      ++next_;
      const std::uint16_t entryTag = Get16(order_, entry.data());
      const std::uint32_t entryValue = Get32(order_, entry.data() + 8);
      if (entryTag == kExifIfdTag && !exifIfd.named) exifIfd = {true, entryValue};
      if (entryTag == tag) {
        value = entryValue;
        return Scan::kFound;
      }
    }
    return Scan::kNotFound;
  }

  // Where the Exif IFD lies, when an entry read so far named it.
  ExifIfd exifIfd;

 private:
  ReadStream& tiff_;
  ByteOrder order_;
  std::int64_t entries_ = 0;
  unsigned count_ = 0;
  unsigned next_ = 0;
};

// Copies bytes up to a zero byte, the end of the structure or kDateTextMax of them, then turns
// the date separators ":" at index 4 and 7 into "/". Whether the text is a date at all is left
// to the parse that follows.
void ReadDateText(ReadStream& tiff, DateText& dateText) {
  std::array<char, kDateTextMax> bytes;
  std::size_t size = 0;
  while (size < bytes.size()) {
    char* const from = bytes.data() + size;
    const std::size_t count = tiff.ReadSome(from, bytes.size() - size);
    if (count == 0) break;  // the end, or a read error
    char* const end = std::find(from, from + count, '\0');
    size += static_cast<std::size_t>(end - from);
    if (end != from + count) break;
  }
  dateText.assign(bytes.data(), size);
  if (dateText.size() > 5 && dateText[4] == ':') dateText[4] = '/';
  if (dateText.size() > 8 && dateText[7] == ':') dateText[7] = '/';
}

// The text parsed, when it is a date the stamping step can set: a date, with or without its
// time. A time alone parses too, yet names no day.
std::optional<ShotTime> DateAndTime(DateText text) {
  if (text.find('/') == DateText::npos) return std::nullopt;
  ShotTime time = ShotTimeOfText(std::move(text));
  if (!time.local) return std::nullopt;
  return time;
}

// The text at a value offset; false when the offset lies outside the structure.
bool ReadTextAt(ReadStream& tiff, std::uint32_t at, DateText& text) {
  text.clear();
  if (at >= tiff.Length() || !tiff.Seek(at)) return false;
  ReadDateText(tiff, text);
  return true;
}

// The DateTimeOriginal of the Exif IFD, when it is a date and time.
std::optional<ShotTime> ReadOriginalTime(ReadStream& tiff, ByteOrder order, ExifIfd exifIfd) {
  if (!exifIfd.named) return std::nullopt;
  IfdEntries exif(tiff, order);
  std::uint32_t at = 0;
  DateText text;
  if (!exif.Open(exifIfd.at) ||
      exif.FindNext(kDateTimeOriginalTag, at) != IfdEntries::Scan::kFound ||
      !ReadTextAt(tiff, at, text))
    return std::nullopt;
  return DateAndTime(std::move(text));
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
  IfdEntries entries(tiff, order);
  if (!entries.Open(ifd0)) return kCannotRead;

  std::uint32_t dateAt = 0;
  switch (entries.FindNext(kDateTimeTag, dateAt)) {
    case IfdEntries::Scan::kShortRead:
      return kCannotRead;
    case IfdEntries::Scan::kNotFound:
      // Every entry has been read, so the Exif IFD is known if IFD0 names it.
      if (auto original = ReadOriginalTime(tiff, order, entries.exifIfd)) return *original;
      return notFound;
    case IfdEntries::Scan::kFound:
      break;
  }
  DateText text;
  if (!ReadTextAt(tiff, dateAt, text)) return kReadFailedLater;
  if (text.find('/') != DateText::npos) {
    ShotTime time = ShotTimeOfText(std::move(text));
    if (time.local) return time;
    text = std::move(time.text);
  }

  // A DateTime of zeros, as some cameras write before their clock is set: the original time
  // may still be there. The Exif IFD's entry follows DateTime's in IFD0, tags being sorted.
  std::uint32_t ignored = 0;
  if (!entries.exifIfd.named) entries.FindNext(kExifIfdTag, ignored);
  if (auto original = ReadOriginalTime(tiff, order, entries.exifIfd)) return *original;
  // No date and time anywhere: the DateTime text as it stands, which the stamping step tells.
  return ShotTimeOfText(std::move(text));
}

}  // namespace shotdater::exifdate_detail
