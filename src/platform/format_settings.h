#pragma once
// The user's regional formats for dates and times, as the system has them.

#include "base/format.h"
#include "platform/format_settings.h"

namespace shotdater {

// The user's regional settings, read from the system (LC_TIME on POSIX, the user's locale on
// Windows). Implemented per platform.
TFormatSettings LoadFormatSettings();

}  // namespace shotdater
