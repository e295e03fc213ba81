// The process-wide format settings and the date-time texts of the status log.

#include "platform/format.h"
#include "platform/calendar.h"

#include <optional>
#include <string>

namespace shotdater {

namespace {

// Built on the first call, so that use during static initialization finds it ready.
TFormatSettings& CurrentSettings() {
  static TFormatSettings settings;
  return settings;
}

// A count, not a flag, so that holds may nest.
int holds = 0;
std::optional<TFormatSettings> heldBack;  // set while held, taken up when the last hold ends

// Pads with zeros on the left and never shortens: 7 with two digits gives "07", 1999 stays whole.
std::string Number(int value, int minDigits) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) {
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  }
  return digits;
}

}  // namespace

const TFormatSettings& FormatSettings() {
  return CurrentSettings();
}

// During a hold the current settings stay as they are; a later call replaces the waiting one, so
// only the last takes effect.
void SetFormatSettings(const TFormatSettings& settings) {
  if (holds > 0) {
    heldBack = settings;
    return;
  }
  CurrentSettings() = settings;
}

FormatSettingsHold::FormatSettingsHold() {
  ++holds;
}

FormatSettingsHold::~FormatSettingsHold() {
  // Only the outermost hold's end applies the waiting settings, and clearing them keeps a later
  // hold from applying them again.
  if (--holds == 0 && heldBack) {
    CurrentSettings() = *heldBack;
    heldBack.reset();
  }
}

std::string DateToStr(const TDateTime& value, const TFormatSettings& fs) {
  const std::string year = Number(value.year, 4);
  const std::string month = Number(value.month, fs.monthLeadingZero ? 2 : 1);
  const std::string day = Number(value.day, fs.dayLeadingZero ? 2 : 1);
  const std::string& sep = fs.dateSeparator;
  switch (fs.dateOrder) {
    case TFormatSettings::DateOrder::kMonthDayYear:
      return month + sep + day + sep + year;
    case TFormatSettings::DateOrder::kDayMonthYear:
      return day + sep + month + sep + year;
    case TFormatSettings::DateOrder::kYearMonthDay:
      break;
  }
  return year + sep + month + sep + day;
}

std::string TimeToStr(const TDateTime& value, const TFormatSettings& fs) {
  int hour = value.hour;
  // Hours 0 and 12 both show as 12, and 13 as 1.
  if (fs.twelveHourClock) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string text = Number(hour, fs.hourLeadingZero ? 2 : 1) + fs.timeSeparator +
                     Number(value.minute, 2) + fs.timeSeparator + Number(value.second, 2);
  if (fs.twelveHourClock) {
    // Chosen by value.hour, since the reduced hour no longer tells morning from afternoon. An
    // empty marker adds no space.
    const std::string& marker = value.hour < 12 ? fs.amText : fs.pmText;
    if (!marker.empty()) text = fs.markerBeforeTime ? marker + " " + text : text + " " + marker;
  }
  return text;
}

std::string DateTimeToStr(const TDateTime& value, const TFormatSettings& fs) {
  // A default TDateTime is dated 1899-12-30; such a value, or an earlier one, is shown as a time
  // alone.
  static constexpr TDateTime kFirstFullDay{1899, 12, 31, 0, 0, 0};
  if (value < kFirstFullDay) return TimeToStr(value, fs);
  // Exact midnight shows the date alone, but only after the check above, so a default value still
  // gives a time.
  if (value.hour == 0 && value.minute == 0 && value.second == 0) return DateToStr(value, fs);
  return DateToStr(value, fs) + " " + TimeToStr(value, fs);
}

}  // namespace shotdater
