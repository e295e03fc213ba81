#pragma once
// How the format settings are derived from the texts of a POSIX locale's LC_TIME category, apart
// from the system so that formats no installed locale has can be tested too.

#include <string>

#include "base/format.h"

namespace shotdater {

// The nl_langinfo texts the format settings are made from.
struct TLangInfoTimeFormats {
  std::string dateFormat;      // D_FMT
  std::string timeFormat;      // T_FMT
  std::string timeFormatAmPm;  // T_FMT_AMPM, stands for %r
  std::string amText;          // AM_STR
  std::string pmText;          // PM_STR
};

TFormatSettings FormatSettingsFromLangInfo(const TLangInfoTimeFormats& formats);

}  // namespace shotdater
