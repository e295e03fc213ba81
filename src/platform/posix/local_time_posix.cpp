// The local time zone on POSIX systems: the TZ database through localtime_r, which keeps no
// state between calls beyond the zone itself.

#include <ctime>

#include "platform/local_time.h"

namespace shotdater {

int LocalOffsetAt(UnixSeconds utc) {
  const auto seconds = static_cast<time_t>(utc);
  struct tm local {};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

void ResetTimeZoneCache() {
  // The C library reads the zone again after tzset(); nothing is kept here.
  ::tzset();
}

}  // namespace shotdater
