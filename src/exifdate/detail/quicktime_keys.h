#pragma once
// Apple's metadata of QuickTime movies: "meta" with a handler, "keys" (the names, numbered from
// 1) and "ilst" (one box per value, its type the key's number, the value in its "data" box). A
// phone writes the recording's moment as "com.apple.quicktime.creationdate", ISO 8601 with the
// zone: 2019-08-10T19:32:26+0200.

#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "base/read_stream.h"
#include "exifdate/detail/iso_box.h"

namespace shotdater::exifdate_detail {

// The value of the creation date in the "meta" box, at most 64 bytes of it. kNotFound when the
// box holds no such key or its value is no text.
BoxResult FindCreationDate(ReadStream& stream, const Box& meta, std::string& value);

// A date and time as ISO 8601 writes it: YYYY-MM-DD, "T" or a space, hh:mm:ss, an optional
// fraction (let go), then the zone: "Z", +hh:mm, +hhmm or +hh, or none. "-" or ":" between the
// date's numbers. Nothing may follow. When the zone is there, instant is the moment in seconds
// since 1970 UTC; without one only the fields are known.
struct ZonedTime {
  TDateTime fields;
  std::optional<std::int64_t> instant;
};
bool ParseZonedTime(std::string_view text, ZonedTime& time);

}  // namespace shotdater::exifdate_detail
