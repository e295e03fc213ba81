#include "exifdate/ifd_scan.h"

#include <array>
#include <cstdint>

namespace shotdater::exifdate_detail {

namespace {

constexpr std::uint16_t kDateTimeTag = 0x0132;
constexpr std::size_t kEntrySize = 12;

// Looks at the entries one after another until the first DateTime entry. Tag, type and count
// are read from each entry; of the DateTime entry only the last four bytes are used, always
// as an offset, whatever its type and count say.
enum class ScanResult { kFound, kNotFound, kShortRead };
ScanResult ScanForDateEntry(ReadStream& stream, ByteOrder order, std::uint16_t entryCount,
                            std::uint32_t& valueOffset) {
  std::array<std::uint8_t, kEntrySize> entry;
  for (unsigned k = 0; k < entryCount; ++k) {
    if (!stream.ReadRecord(entry.data(), entry.size())) return ScanResult::kShortRead;
    if (Get16(order, entry.data()) == kDateTimeTag) {
      valueOffset = Get32(order, entry.data() + 8);
      return ScanResult::kFound;
    }
  }
  return ScanResult::kNotFound;
}

// Copies bytes up to a zero byte, the end of the file or kDateTextMax of them, then turns the
// date separators ":" at index 4 and 7 into "/". Whether the text is a date at all is left to
// the parse that follows.
void ReadDateText(ReadStream& stream, DateText& dateText) {
  while (dateText.size() < kDateTextMax) {
    const int c = stream.GetC();
    if (c <= 0) break;  // -1 at the end, 0 ends the text
    dateText.push_back(static_cast<char>(c));
  }
  if (dateText.size() > 5 && dateText[4] == ':') dateText[4] = '/';
  if (dateText.size() > 8 && dateText[7] == ':') dateText[7] = '/';
}

}  // namespace

bool ByteOrderAccepted(const std::uint8_t* tiffHeader) {
  const bool intel = tiffHeader[0] == 'I' && tiffHeader[1] == 'I';
  const bool motorola = tiffHeader[0] == 'M' && tiffHeader[1] == 'M';
  return intel || motorola || Le16(tiffHeader + 2) == 42;
}

int Fail(LineSink& log, Message line, int code) {
  Log(log, line);
  return code;
}

int ReadIfd0Date(ReadStream& stream, ByteOrder order, std::uint32_t valueBase, Message notFoundLine,
                 DateText& dateText, LineSink& log) {
  std::array<std::uint8_t, 2> count;
  if (!stream.ReadRecord(count.data(), count.size())) return Fail(log, kCannotRead, -7);

  std::uint32_t valueOffset = 0;
  switch (ScanForDateEntry(stream, order, Get16(order, count.data()), valueOffset)) {
    case ScanResult::kShortRead:
      return Fail(log, kCannotRead, -8);
    case ScanResult::kNotFound:
      return Fail(log, notFoundLine, -9);
    case ScanResult::kFound:
      break;
  }

  // Unsigned addition wraps modulo 2^32; positions of 2^31 and more come out negative and
  // fail the seek.
  const auto position = static_cast<std::int32_t>(valueOffset + valueBase);
  if (!stream.Seek(position)) return Fail(log, kReadFailedLater, -10);

  ReadDateText(stream, dateText);
  return 0;
}

}  // namespace shotdater::exifdate_detail
