// Fujifilm's RAF: a header of its own, whose offset 84 gives where the JPEG preview lies and how
// long it is (both 32-bit big-endian); that JPEG's Exif holds the camera's times, read as the
// JPEG reader reads any JPEG, every read kept inside the preview.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "exifdate/detail/found_time.h"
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

class NoLines final : public LineSink {
 public:
  void AppendLine(LineKind, const std::string&) override {}
};

// The JPEG reader over the preview, its lines those of the RAW box.
ReadResult ReadPreview(ReadStream& preview) {
  NoLines none;
  DateText text;
  switch (ReadJpegDate(&preview, text, none)) {
    case 0:
      return TimeOfText(std::move(text));
    case -3:
    case -4:
      return Message::kNoExif;
    case -6:
      return Message::kBadExif;
    case -9:
      return Message::kNoDateCr2;
    case -10:
      return Message::kReadFailedLater;
    default:
      return Message::kCannotRead;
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
