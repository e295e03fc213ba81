/*
 * Turns calendar fields into a shot time whose text and parsed fields agree, and checks a year
 * against the range of file dates.
 */
#include "exifdate/detail/found_time.h"

#include <cstdio>

#include "platform/local_time.h"

namespace shotdater::exifdate_detail {

ShotTime TimeOfFields(const TDateTime& local) {
  char text[32];
  // Zero-padded: 5 March 2021, 7:08:09 gives 2021/03/05 07:08:09.
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.year, local.month,
                local.day, local.hour, local.minute, local.second);
  ShotTime time;
  time.text = text;
  time.local = local;
  return time;
}

bool FileDateHolds(const TDateTime& local) {
  return local.year >= kFirstStampYear && local.year <= kLastStampYear;
}

}  // namespace shotdater::exifdate_detail
