// The CR2 reader reads Canon's fixed layout: TIFF header at 0, the CR2 marker and version at 8,
// IFD0 at 16, every field little-endian, value offsets counted from the start of the file.

#include <array>
#include <cstdint>
#include <cstring>

#include "base/read_stream.h"
#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/exifdate.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint32_t kIfd0 = 16;
// The TIFF structure's 32-bit offsets reach the first 2 GiB; a value beyond cannot be read.
constexpr std::int64_t kTiffReach = std::int64_t{1} << 31;

}  // namespace

ReadResult ReadCr2Date(ReadStream& file) {
  PartStream tiff(file, 0, kTiffReach);

  TiffHeader header;
  if (!tiff.ReadRecord(header.bytes.data(), header.bytes.size())) return kCannotRead;
  if (!header.Accepted()) return kBadExif;

  std::array<std::uint8_t, 8> cr2Header;
  if (!tiff.ReadRecord(cr2Header.data(), cr2Header.size())) return kCannotRead;
  // "CR", then major version 2 and minor version 0.
  if (std::memcmp(cr2Header.data(), "CR", 2) != 0 || cr2Header[2] != 2 || cr2Header[3] != 0)
    return kNotRaw;

  return ReadTiffDate(tiff, ByteOrder::kLittle, kIfd0, kNoDateCr2);
}

}  // namespace shotdater
