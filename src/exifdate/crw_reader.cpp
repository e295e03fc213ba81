// Canon's CRW, a CIFF file: after its header, one heap of records that runs to the file's end.
// A heap's last four bytes give where its table lies; the table holds a count and 10-byte
// records (tag, size, offset from the heap's start), some of them heaps themselves. The capture
// time record (tag 0x180E) holds the shot time as seconds since 1970 on the camera's clock.

#include <array>
#include <cstdint>
#include <cstring>

#include "base/calendar.h"
#include "exifdate/detail/found_time.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint16_t kCapturedTime = 0x180E;
constexpr std::uint16_t kIdBits = 0x3FFF;
constexpr std::uint16_t kPlaceBits = 0xC000;  // 0: the data lies in the heap
constexpr std::uint16_t kTypeBits = 0x3800;
constexpr std::int64_t kRecordSize = 10;
// Cameras nest heaps three deep with a few dozen records; a damaged file is not walked through.
constexpr int kMaxDepth = 8;
constexpr int kMaxRecords = 4096;
constexpr std::int64_t kTail = 64 << 10;

bool IsHeap(std::uint16_t tag) {
  const unsigned type = tag & kTypeBits;
  return type == 0x2800 || type == 0x3000;
}

struct Walk {
  ReadStream& stream;
  ByteOrder order;
  int records = 0;
};

enum class Found { kTime, kNone, kCut, kBad };

// Looks through the heap from begin for length bytes, and the heaps within it.
Found SearchHeap(Walk& walk, std::int64_t begin, std::int64_t length, int depth,
                 std::uint32_t& seconds) {
  if (length < 4 || depth > kMaxDepth) return Found::kBad;
  std::array<std::uint8_t, kRecordSize> bytes;
  if (!walk.stream.Seek(begin + length - 4) || !walk.stream.ReadRecord(bytes.data(), 4))
    return Found::kCut;
  const std::int64_t table = Get32(walk.order, bytes.data());
  if (table > length - 4 - 2) return Found::kBad;
  if (!walk.stream.Seek(begin + table) || !walk.stream.ReadRecord(bytes.data(), 2))
    return Found::kCut;
  const unsigned count = Get16(walk.order, bytes.data());
  if (static_cast<std::int64_t>(count) * kRecordSize > length - 4 - table - 2) return Found::kBad;

  for (unsigned i = 0; i < count; ++i) {
    if (++walk.records > kMaxRecords) return Found::kBad;
    if (!walk.stream.Seek(begin + table + 2 + kRecordSize * i) ||
        !walk.stream.ReadRecord(bytes.data(), bytes.size()))
      return Found::kCut;
    const std::uint16_t tag = Get16(walk.order, bytes.data());
    if ((tag & kPlaceBits) != 0) continue;  // data kept in the record: no time, no heap
    const std::int64_t size = Get32(walk.order, bytes.data() + 2);
    const std::int64_t at = Get32(walk.order, bytes.data() + 6);
    if (at > table || size > table - at) return Found::kBad;  // data lies before the table
    if ((tag & kIdBits) == kCapturedTime && size >= 4) {
      if (!walk.stream.Seek(begin + at) || !walk.stream.ReadRecord(bytes.data(), 4))
        return Found::kCut;
      seconds = Get32(walk.order, bytes.data());
      return Found::kTime;
    }
    if (IsHeap(tag)) {
      const Found found = SearchHeap(walk, begin + at, size, depth + 1, seconds);
      if (found != Found::kNone) return found;
    }
  }
  return Found::kNone;
}

}  // namespace

ReadResult ReadCrwDate(ReadStream& stream) {
  std::array<std::uint8_t, 14> header;
  if (!stream.Seek(0) || !stream.ReadRecord(header.data(), header.size()))
    return Message::kCannotRead;
  const bool intel = header[0] == 'I' && header[1] == 'I';
  const bool motorola = header[0] == 'M' && header[1] == 'M';
  if ((!intel && !motorola) || std::memcmp(header.data() + 6, "HEAPCCDR", 8) != 0)
    return Message::kNotRaw;
  Walk walk{stream, motorola ? ByteOrder::kBig : ByteOrder::kLittle};
  const std::int64_t begin = Get32(walk.order, header.data() + 2);
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return Message::kCannotRead;
  if (begin < static_cast<std::int64_t>(header.size()) || begin >= fileLength)
    return Message::kBadExif;

  // Each heap's table lies at its end, the root's at the file's end, and a camera's small heaps
  // just before it: one read of the file's last part serves the walk, which would otherwise
  // step backwards through the file one read at a time.
  if (fileLength - begin > kTail && stream.Seek(fileLength - kTail)) stream.GetC();

  std::uint32_t seconds = 0;
  switch (SearchHeap(walk, begin, fileLength - begin, 0, seconds)) {
    case Found::kTime:
      break;
    case Found::kNone:
      return Message::kNoDateCr2;
    case Found::kCut:
      return Message::kCannotRead;
    case Found::kBad:
      return Message::kBadExif;
  }
  // The camera's clock counted as if it were UTC: the fields are its local time.
  return TimeOfFields(UtcOfSeconds(seconds));
}

}  // namespace shotdater
