#pragma once
// The calendar's fields of a count of seconds since 1970-01-01 00:00:00, and back, with no zone:
// for local time's conversions, and for files that count a local time in seconds.

#include <cstdint>

#include "platform/calendar.h"

namespace shotdater {

// The fields counted as seconds since 1970-01-01 00:00:00 of the same calendar.
std::int64_t SecondsOfFields(const TDateTime& value);
// The fields of that many seconds since 1970-01-01 00:00:00 (negative: before it).
TDateTime FieldsOfSeconds(std::int64_t seconds);

}  // namespace shotdater
