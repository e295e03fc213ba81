#pragma once
// How the format settings are derived from the items of a Windows locale, apart from the system
// so that settings no installed locale has can be tested too.

#include <string>

#include "base/format.h"

namespace shotdater {

// The GetLocaleInfoEx texts the format settings are made from, as UTF-8.
struct TLocaleTimeItems {
  std::string shortDate;        // LOCALE_SSHORTDATE, such as "yyyy/MM/dd"
  std::string dateSeparator;    // LOCALE_SDATE
  std::string timeSeparator;    // LOCALE_STIME
  std::string hourLeadingZero;  // LOCALE_ITLZERO: "1" for a leading zero
  std::string clock;            // LOCALE_ITIME: "0" for 12 hours, "1" for 24
  std::string markerPosition;   // LOCALE_ITIMEMARKPOSN: "1" puts the marker before the time
  std::string amText;           // LOCALE_S1159
  std::string pmText;           // LOCALE_S2359
};

TFormatSettings FormatSettingsFromLocaleItems(const TLocaleTimeItems& items);

}  // namespace shotdater
