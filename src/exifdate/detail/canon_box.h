#pragma once
// Canon's metadata box, the same in its CR3 photos and in its MP4 and CRM movies: a "uuid" box
// inside "moov" whose CMT1 box holds a whole TIFF structure, IFD0 first, its offsets counting
// from the start of CMT1's content.

#include <array>
#include <cstdint>

#include "base/read_stream.h"
#include "exifdate/detail/iso_box.h"
#include "exifdate/shot_time.h"

namespace shotdater::exifdate_detail {

inline constexpr std::array<std::uint8_t, 16> kCanonUuid = {
    0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0, 0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

// The date of CMT1's TIFF structure, read as Canon's photos are: the header's mark and IFD0
// offset followed, the CR2 reader's messages; notTiff when the header is not a camera's.
ReadResult ReadCmt1Date(ReadStream& stream, const Box& cmt1, Message notTiff);

}  // namespace shotdater::exifdate_detail
