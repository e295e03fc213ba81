#pragma once
// Boxes of ISO base media files (CR3 and HEIF): a 32-bit big-endian size and a four-letter type,
// size 1 for a 64-bit size after the type, size 0 for a box that runs to the end of what holds
// it; "uuid" boxes carry a 16-byte extended type after that, and full boxes a version and flags
// at the start of their content. Every size is checked against what holds the box before it is
// used, and every field against the box it lies in.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/read_stream.h"

namespace shotdater::exifdate_detail {

struct Box {
  std::int64_t start = 0;
  std::int64_t content = 0;  // the first byte after the header
  std::int64_t end = 0;      // the first byte after the box
  std::array<char, 4> type{};
  std::array<std::uint8_t, 16> uuid{};  // "uuid" boxes only
};

// Where a search looks: the content of a box, or the whole file.
struct BoxSpan {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool isFile = false;
};

enum class BoxResult {
  kFound,
  kCut,        // the file ends before a box or field that it holds
  kMalformed,  // a box smaller than its header or larger than what holds it, a field outside it
  kNotFound,   // none of that type among the first boxes of the span
};

// Reads the header of the box that starts at `at` within the span.
BoxResult ReadBoxHeader(ReadStream& stream, std::int64_t at, const BoxSpan& span, Box& box);

// Visits the boxes that follow one another from the span's beginning, no more of them than a
// search looks through, until visit returns false or asks for a result of its own (anything but
// kFound). kFound when the walk ended at the span's end, at the bound, or where visit stopped it.
// The walk seeks from one header to the next, so a box of gigabytes costs no read.
BoxResult WalkBoxes(ReadStream& stream, const BoxSpan& span,
                    const std::function<BoxResult(const Box&, bool& goOn)>& visit);

// Looks for the first box of the type (and, for "uuid", of the extended type) among the boxes
// that follow one another from the span's beginning.
BoxResult FindBox(ReadStream& stream, const BoxSpan& span, std::string_view type,
                  const std::array<std::uint8_t, 16>* uuid, Box& found);

// The big-endian fields of one box's content, read in order. The first field that the box does
// not hold, or that the file does not, sets the result and makes every later field 0.
class BoxFields {
 public:
  BoxFields(ReadStream& stream, const Box& box)
      : stream_(stream), at_(box.content), end_(box.end) {}

  // A field of 0 to 8 bytes; 0 bytes reads as 0.
  std::uint64_t Field(unsigned size);
  std::uint8_t U8() { return static_cast<std::uint8_t>(Field(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Field(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Field(4)); }
  // Four letters, such as a brand or an item type.
  std::array<char, 4> Type();
  void Skip(std::int64_t size);

  // kFound while every field has been read.
  BoxResult Result() const { return result_; }
  std::int64_t Position() const { return at_; }
  bool AtEnd() const { return at_ >= end_; }

 private:
  ReadStream& stream_;
  std::int64_t at_;
  std::int64_t end_;
  BoxResult result_ = BoxResult::kFound;
};

// A full box's version, read from the start of its content, which then begins after it and its
// flags.
BoxResult ReadFullBox(ReadStream& stream, Box& box, std::uint8_t& version);

}  // namespace shotdater::exifdate_detail
