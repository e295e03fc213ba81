// Fujifilm's RAF: a header of its own, whose offset 84 gives where the JPEG preview lies and how
// long it is (both 32-bit big-endian); that JPEG's Exif holds the camera's times, read as the
// JPEG reader reads any JPEG, every read kept inside the preview.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/exifdate.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr char kMagic[] = "FUJIFILMCCD-RAW ";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr std::int64_t kPreviewFields = 84;

// The JPEG reader over the preview, its lines those of the RAW box.
ReadResult ReadPreview(ReadStream& preview) {
  ReadResult result = ReadJpegDate(preview);
  if (result) return result;
  switch (result.Failure()) {
    case Message::kNotJpeg:
      return Message::kNoExif;
    case Message::kNoDateJpeg:
      return Message::kNoDateCr2;
    default:
      return result;
  }
}

}  // namespace

ReadResult ReadRafDate(ReadStream& stream) {
  std::array<std::uint8_t, kPreviewFields + 8> header;
  if (!stream.Seek(0) || !stream.ReadRecord(header.data(), kMagicSize)) return Message::kCannotRead;
  if (std::memcmp(header.data(), kMagic, kMagicSize) != 0) return Message::kNotRaw;
  if (!stream.ReadRecord(header.data() + kMagicSize, header.size() - kMagicSize))
    return Message::kCannotRead;
  const std::int64_t at = Be32(header.data() + kPreviewFields);
  const std::int64_t length = Be32(header.data() + kPreviewFields + 4);
  const std::int64_t fileLength = stream.Length();
  // A preview that begins inside the header, or past the file, is a header that lies.
  if (at < static_cast<std::int64_t>(header.size()) || (fileLength >= 0 && at >= fileLength))
    return Message::kBadExif;
  PartStream preview(stream, at, length);
  return ReadPreview(preview);
}

}  // namespace shotdater
