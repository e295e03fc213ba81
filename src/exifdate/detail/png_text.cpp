/*
 * Fetches the text of one PNG chunk into memory and turns a hex-written profile back into bytes.
 * ReadChunkText seeks once, then copies the range or hands it to Inflate; both read on from the
 * stream's current position, so nothing else may move the file meanwhile. DecodeRawProfile touches
 * no file and works on text already read. What was obtained before a cut stays in the output.
 */
#include "exifdate/detail/png_text.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace shotdater::exifdate_detail {

namespace {

constexpr std::size_t kPiece = 16 << 10;

// Reads what the file holds of the range, at most size bytes from the position.
std::size_t ReadPiece(ReadStream& file, std::uint8_t* buffer, std::size_t size) {
  // ReadSome may give less than asked, so it is called until the piece is full or it returns 0.
  std::size_t count = 0;
  while (count < size) {
    const std::size_t got = file.ReadSome(buffer + count, size - count);
    if (got == 0) break;
    count += got;
  }
  return count;
}

TextRead Inflate(ReadStream& file, std::int64_t length, std::size_t bound, std::string& text) {
  // inflateInit reads the allocator fields and the input fields, so they must be zero beforehand;
  // avail_in 0 also makes the first pass fetch input.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return TextRead::kDamaged;
  std::array<std::uint8_t, kPiece> in;
  std::array<std::uint8_t, kPiece> out;
  TextRead result = TextRead::kCut;
  std::int64_t left = length;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (z.avail_in == 0) {
      if (left == 0) break;
      const std::size_t got = ReadPiece(
          file, in.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, kPiece)));
      if (got == 0) break;
      left -= static_cast<std::int64_t>(got);
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(got);
    }
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      result = TextRead::kDamaged;
      break;
    }
    const std::size_t made = out.size() - z.avail_out;
    if (made > bound - text.size()) {
      result = TextRead::kTooLarge;
      break;
    }
    text.append(reinterpret_cast<const char*>(out.data()), made);
    // Z_BUF_ERROR means no progress was possible. With the input used up the loop fetches more;
    // with input left and a fresh output buffer, another call would stall again.
    if (status == Z_BUF_ERROR && z.avail_in != 0) {
      result = TextRead::kDamaged;
      break;
    }
  }
  if (status == Z_STREAM_END) result = TextRead::kRead;
  inflateEnd(&z);
  return result;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

TextRead ReadChunkText(ReadStream& file, std::int64_t at, std::int64_t length, bool compressed,
                       std::size_t bound, std::string& text) {
  text.clear();
  if (at < 0 || length < 0 || !file.Seek(at)) return TextRead::kCut;
  if (compressed) return Inflate(file, length, bound, text);
  // Tested before the resize, so the length a file claims cannot cause an allocation above bound.
  if (static_cast<std::uint64_t>(length) > bound) return TextRead::kTooLarge;
  text.resize(static_cast<std::size_t>(length));
  const std::size_t got =
      ReadPiece(file, reinterpret_cast<std::uint8_t*>(text.data()), text.size());
  text.resize(got);
  return got == static_cast<std::size_t>(length) ? TextRead::kRead : TextRead::kCut;
}

bool DecodeRawProfile(std::string_view text, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  // The profile's name, to the end of its line.
  while (at < text.size() && text[at] != '\n') ++at;
  while (at < text.size() && IsSpace(text[at])) ++at;
  std::size_t length = 0;
  bool digits = false;
  // Testing length at each digit also keeps it from overflowing and limits the reserve below.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    length = length * 10 + static_cast<std::size_t>(text[at] - '0');
    digits = true;
    if (length > text.size()) return false;  // more bytes than the text has digits for
  }
  if (!digits) return false;
  bytes.reserve(length);
  // high is the first digit of a pair, or -1 between bytes, so a line break may split a pair: 4
  // then 5 gives 4 << 4 | 5 = 0x45. A lone last digit is dropped.
  int high = -1;
  for (; at < text.size() && bytes.size() < length; ++at) {
    if (IsSpace(text[at])) continue;
    const int value = HexValue(text[at]);
    if (value < 0) return false;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
      high = -1;
    }
  }
  // A text cut short gives the bytes it holds: a date among them is still read.
  return bytes.size() == length || (at == text.size() && !bytes.empty());
}

}  // namespace shotdater::exifdate_detail
