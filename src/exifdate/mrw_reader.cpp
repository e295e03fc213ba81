// Minolta's MRW: an "\0MRM" block that holds the blocks of the camera's settings, each a
// four-byte name and a 32-bit big-endian size; the "\0TTW" block is a TIFF structure whose
// offsets count from its own start.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/detail/tiff.h"
#include "exifdate/detail/tiff_part.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

// Cameras write five blocks; a damaged file is not walked through.
constexpr int kMaxBlocks = 64;
constexpr std::int64_t kBlockHeader = 8;

}  // namespace

ReadResult ReadMrwDate(ReadStream& stream) {
  std::array<std::uint8_t, kBlockHeader> block;
  if (!stream.Seek(0) || !stream.ReadRecord(block.data(), block.size()))
    return Message::kCannotRead;
  if (std::memcmp(block.data(), "\0MRM", 4) != 0) return Message::kNotRaw;
  const std::int64_t end = kBlockHeader + Be32(block.data() + 4);

  std::int64_t at = kBlockHeader;
  for (int i = 0; i < kMaxBlocks && end - at >= kBlockHeader; ++i) {
    if (!stream.Seek(at) || !stream.ReadRecord(block.data(), block.size()))
      return Message::kCannotRead;
    const std::int64_t size = Be32(block.data() + 4);
    if (size > end - at - kBlockHeader) return Message::kBadExif;
    if (std::memcmp(block.data(), "\0TTW", 4) == 0)
      return ReadTiffPart(stream, at + kBlockHeader, size, Message::kNoDateCr2);
    at += kBlockHeader + size;
  }
  return Message::kNoExif;
}

}  // namespace shotdater
