// The format settings from the user's regional settings on Windows.

#include "platform/win32/format_settings_win32.h"
#include "platform/format_settings.h"

#include <windows.h>

#include "base/format.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

// The order of year, month and day is set by whichever of them the short date format names
// first; text in single quotes is literal. With none of them it is month-day-year.
TFormatSettings::DateOrder DateOrderOf(const std::string& shortDate) {
  bool quoted = false;
  for (const char c : shortDate) {
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    switch (c) {
      case 'y':
      case 'Y':
      case 'e':
      case 'E':
        return TFormatSettings::DateOrder::kYearMonthDay;
      case 'm':
      case 'M':
        return TFormatSettings::DateOrder::kMonthDayYear;
      case 'd':
      case 'D':
        return TFormatSettings::DateOrder::kDayMonthYear;
      default:
        break;
    }
  }
  return TFormatSettings::DateOrder::kMonthDayYear;
}

// True when the first run of the letter outside quotes is at least two long ("MM", "dd"). A
// day run of three or more names the weekday and is passed over.
bool HasLeadingZero(const std::string& shortDate, char letter) {
  bool quoted = false;
  for (std::size_t i = 0; i < shortDate.size();) {
    const char c = shortDate[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != letter) {
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i + run < shortDate.size() && shortDate[i + run] == letter) ++run;
    if (letter == 'd' && run > 2) {
      i += run;
      continue;
    }
    return run >= 2;
  }
  return false;
}

std::string LocaleItem(LCTYPE item) {
  wchar_t buffer[128];
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 128);
  if (length <= 1) return {};
  return win32::ToUtf8(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

}  // namespace

TFormatSettings FormatSettingsFromLocaleItems(const TLocaleTimeItems& items) {
  TFormatSettings fs;
  fs.dateOrder = DateOrderOf(items.shortDate);
  if (!items.dateSeparator.empty()) fs.dateSeparator = items.dateSeparator;
  fs.monthLeadingZero = HasLeadingZero(items.shortDate, 'M');
  fs.dayLeadingZero = HasLeadingZero(items.shortDate, 'd');
  if (!items.timeSeparator.empty()) fs.timeSeparator = items.timeSeparator;
  fs.hourLeadingZero = items.hourLeadingZero == "1";
  fs.twelveHourClock = items.clock == "0";
  fs.markerBeforeTime = items.markerPosition == "1";
  fs.amText = items.amText;
  fs.pmText = items.pmText;
  return fs;
}

TFormatSettings LoadFormatSettings() {
  TLocaleTimeItems items;
  items.shortDate = LocaleItem(LOCALE_SSHORTDATE);
  items.dateSeparator = LocaleItem(LOCALE_SDATE);
  items.timeSeparator = LocaleItem(LOCALE_STIME);
  items.hourLeadingZero = LocaleItem(LOCALE_ITLZERO);
  items.clock = LocaleItem(LOCALE_ITIME);
  items.markerPosition = LocaleItem(LOCALE_ITIMEMARKPOSN);
  items.amText = LocaleItem(LOCALE_S1159);
  items.pmText = LocaleItem(LOCALE_S2359);
  return FormatSettingsFromLocaleItems(items);
}

}  // namespace shotdater
