#pragma once
// The texts of PNG's text chunks: read as they lie, or inflated through zlib, each within a
// bound; and ImageMagick's raw profiles, which keep a binary profile as hex in such a text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/read_stream.h"

namespace shotdater::exifdate_detail {

enum class TextRead { kRead, kTooLarge, kDamaged, kCut };

// Reads the text that lies in the file from `at` for `length` bytes, inflating it when it is
// compressed (a zlib stream): kTooLarge once it would pass `bound` bytes, which a profile of any
// camera's Exif never nears, so that a small chunk cannot blow up into gigabytes.
TextRead ReadChunkText(ReadStream& file, std::int64_t at, std::int64_t length, bool compressed,
                       std::size_t bound, std::string& text);

// The bytes of an ImageMagick raw profile: a line with the profile's name, a line with its
// length in bytes, then that many bytes as hex digits over lines. False when the text is not
// of that form; a
// text that ends early gives the bytes it has.
bool DecodeRawProfile(std::string_view text, std::vector<std::uint8_t>& bytes);

}  // namespace shotdater::exifdate_detail
