#pragma once
// Boxes of ISO base media files (CR3 among them): a 32-bit big-endian size and a four-letter
// type, size 1 for a 64-bit size after the type, size 0 for a box that runs to the end of what
// holds it; "uuid" boxes carry a 16-byte extended type after that. Every size is checked against
// what holds the box before it is used.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/files.h"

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
  kCut,        // the file ends before a box that it holds
  kMalformed,  // a box smaller than its header or larger than what holds it
  kNotFound,   // none of that type among the first boxes of the span
};

// Reads the header of the box that starts at `at` within the span.
BoxResult ReadBoxHeader(ReadStream& stream, std::int64_t at, const BoxSpan& span, Box& box);

// Looks for the first box of the type (and, for "uuid", of the extended type) among the boxes
// that follow one another from the span's beginning.
BoxResult FindBox(ReadStream& stream, const BoxSpan& span, std::string_view type,
                  const std::array<std::uint8_t, 16>* uuid, Box& found);

}  // namespace shotdater::exifdate_detail
