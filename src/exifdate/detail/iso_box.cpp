/*
 * Steps through the nested boxes of an ISO base media file, reading headers and requested fields
 * rather than whole contents. ReadBoxHeader checks a box against the span around it, WalkBoxes
 * goes from one box's end to the next, and FindBox ends that walk at the first match, whose
 * content and end can serve as the span one level down. BoxFields reads a box's big-endian fields
 * in order and keeps its first failure, so a caller can read several and check the result once.
 */
#include "exifdate/detail/iso_box.h"

#include <cstring>

#include "base/read_stream.h"
#include "exifdate/detail/tiff.h"

namespace shotdater::exifdate_detail {

namespace {

// A camera's file holds a handful of boxes on each level before the one a reader wants; a search
// gives up after this many, so that a file of countless tiny boxes is not read through.
constexpr int kMaxBoxesSearched = 64;

std::uint64_t Be64(const std::uint8_t* bytes) {
  return static_cast<std::uint64_t>(Be32(bytes)) << 32 | Be32(bytes + 4);
}

// Reads size bytes at the position, which must leave them inside the span.
BoxResult ReadAt(ReadStream& stream, std::int64_t at, const BoxSpan& span, std::uint8_t* bytes,
                 std::size_t size) {
  if (span.end - at < static_cast<std::int64_t>(size)) {
    // The file itself ends inside the header; a box that holds too few bytes for one is no box.
    return span.isFile ? BoxResult::kCut : BoxResult::kMalformed;
  }
  if (!stream.Seek(at) || !stream.ReadRecord(bytes, size)) return BoxResult::kCut;
  return BoxResult::kFound;
}

}  // namespace

BoxResult ReadBoxHeader(ReadStream& stream, std::int64_t at, const BoxSpan& span, Box& box) {
  std::uint8_t header[8];
  if (const BoxResult r = ReadAt(stream, at, span, header, sizeof header); r != BoxResult::kFound)
    return r;
  box.start = at;
  std::memcpy(box.type.data(), header + 4, 4);
  std::int64_t headerSize = 8;
  std::uint64_t size = Be32(header);
  // Size 1 says that a 64-bit size follows the type, so the content starts 16 bytes in instead of
  // 8.
  if (size == 1) {
    std::uint8_t large[8];
    if (const BoxResult r = ReadAt(stream, at + 8, span, large, sizeof large);
        r != BoxResult::kFound)
      return r;
    size = Be64(large);
    headerSize = 16;
  } else if (size == 0) {
    // Size 0 lets the box run to the end of its span.
    size = static_cast<std::uint64_t>(span.end - at);
  }
  if (std::memcmp(box.type.data(), "uuid", 4) == 0) {
    // The 16-byte identifier follows the size fields and belongs to the header: content then
    // starts at 24, or at 32 with a 64-bit size.
    if (const BoxResult r = ReadAt(stream, at + headerSize, span, box.uuid.data(), box.uuid.size());
        r != BoxResult::kFound)
      return r;
    headerSize += static_cast<std::int64_t>(box.uuid.size());
  }
  // The size counts the header too. Refusing a smaller one also keeps box.end beyond box.start, so
  // a walk always moves forward.
  if (size < static_cast<std::uint64_t>(headerSize)) return BoxResult::kMalformed;
  // Compared unsigned, before the cast below, so that a huge 64-bit size cannot turn negative.
  if (size > static_cast<std::uint64_t>(span.end - at)) {
    return span.isFile ? BoxResult::kCut : BoxResult::kMalformed;
  }
  box.content = at + headerSize;
  box.end = at + static_cast<std::int64_t>(size);
  return BoxResult::kFound;
}

BoxResult WalkBoxes(ReadStream& stream, const BoxSpan& span,
                    const std::function<BoxResult(const Box&, bool& goOn)>& visit) {
  std::int64_t at = span.begin;
  bool goOn = true;
  // Running into the limit still returns kFound; FindBox then reports kNotFound because its
  // visitor saw no match.
  for (int searched = 0; goOn && searched < kMaxBoxesSearched && at < span.end; ++searched) {
    Box box;
    if (const BoxResult r = ReadBoxHeader(stream, at, span, box); r != BoxResult::kFound) return r;
    if (const BoxResult r = visit(box, goOn); r != BoxResult::kFound) return r;
    at = box.end;
  }
  return BoxResult::kFound;
}

BoxResult FindBox(ReadStream& stream, const BoxSpan& span, std::string_view type,
                  const std::array<std::uint8_t, 16>* uuid, Box& found) {
  bool seen = false;
  const BoxResult r = WalkBoxes(stream, span, [&](const Box& box, bool& goOn) {
    // Compares four bytes whatever the length of type, so callers must pass a four-character name.
    if (std::memcmp(box.type.data(), type.data(), box.type.size()) == 0 &&
        (uuid == nullptr || box.uuid == *uuid)) {
      found = box;
      seen = true;
      goOn = false;
    }
    return BoxResult::kFound;
  });
  if (r != BoxResult::kFound) return r;
  return seen ? BoxResult::kFound : BoxResult::kNotFound;
}

std::uint64_t BoxFields::Field(unsigned size) {
  std::uint8_t bytes[8] = {};
  // After a failure each read gives 0 and leaves the stream alone, so the first cause is kept.
  if (result_ != BoxResult::kFound || size == 0) return 0;
  if (size > sizeof bytes || end_ - at_ < static_cast<std::int64_t>(size)) {
    result_ = BoxResult::kMalformed;
    return 0;
  }
  // Seeks for each field, so the stream may be moved elsewhere between two reads.
  if (!stream_.Seek(at_) || !stream_.ReadRecord(bytes, size)) {
    result_ = BoxResult::kCut;
    return 0;
  }
  at_ += size;
  std::uint64_t value = 0;
  // Big-endian: the bytes 01 02 give 0x0102, or 258.
  for (unsigned i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

std::array<char, 4> BoxFields::Type() {
  const std::uint32_t value = U32();
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

void BoxFields::Skip(std::int64_t size) {
  if (result_ != BoxResult::kFound) return;
  if (size < 0 || end_ - at_ < size) {
    result_ = BoxResult::kMalformed;
    return;
  }
  at_ += size;
}

// For one call per box: success moves box.content past the version and flags, and a second call
// would take the next bytes for them.
BoxResult ReadFullBox(ReadStream& stream, Box& box, std::uint8_t& version) {
  BoxFields fields(stream, box);
  version = fields.U8();
  fields.Skip(3);  // flags
  if (fields.Result() == BoxResult::kFound) box.content = fields.Position();
  return fields.Result();
}

}  // namespace shotdater::exifdate_detail
