#pragma once
// The shot time of an XMP packet, found by a bounded scan of its text rather than a parse of
// its XML: exif:DateTimeOriginal, then xmp:CreateDate, then photoshop:DateCreated, each as an
// attribute or as an element, the first whose value is a date (and time) a file date can hold.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater::exifdate_detail {

// Packets larger than this are scanned this far: the properties sit in the first description.
inline constexpr std::size_t kMaxXmpScanned = 1 << 20;

// The time the packet's text names, its text written as the readers' texts are ("2008/10/30
// 17:03:40"). A value with a zone ("Z", "+09:00") is that instant; one without is the local time
// it reads. A date alone is its midnight.
std::optional<ShotTime> XmpShotTime(std::string_view packet);

// The same for the packet that lies in the file from begin for length bytes (read as far as
// the file goes, at most kMaxXmpScanned bytes).
std::optional<ShotTime> XmpShotTimeAt(ReadStream& file, std::int64_t begin, std::int64_t length);

// Whether the Exif's result leaves the photo without a time a file date can hold, so that the
// file's own XMP is looked at.
bool NeedsXmp(const ReadResult& exif);
// The XMP's time, where there is one, for an Exif result that NeedsXmp; else the Exif's result,
// whose line or text the photo then gets.
ReadResult OrXmp(ReadResult exif, std::optional<ShotTime> xmp);

}  // namespace shotdater::exifdate_detail
