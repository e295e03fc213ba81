// The process-wide format settings and the date-time texts of the status log.

#include "base/format.h"
#include "base/calendar.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace shotdater {

namespace {

TFormatSettings& CurrentSettings() {
  static TFormatSettings settings;
  return settings;
}

int holds = 0;
std::optional<TFormatSettings> heldBack;  // set while held, taken up when the last hold ends

// Appends a number in decimal with at least minDigits digits, zeros in front; a negative one
// gets the zeros before its sign, as the field's text it is.
void AppendNumber(std::string& text, int value, int minDigits) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int>(end - digits);
  if (length < minDigits) text.append(static_cast<std::size_t>(minDigits - length), '0');
  text.append(digits, end);
}

// The date and time texts are written into one string each: a batch writes two for every photo.
void AppendDate(std::string& text, const TDateTime& value, const TFormatSettings& fs) {
  struct Field {
    int value;
    int minDigits;
  };
  const Field year{value.year, 4};
  const Field month{value.month, fs.monthLeadingZero ? 2 : 1};
  const Field day{value.day, fs.dayLeadingZero ? 2 : 1};
  std::array<Field, 3> fields{year, month, day};
  switch (fs.dateOrder) {
    case TFormatSettings::DateOrder::kMonthDayYear:
      fields = {month, day, year};
      break;
    case TFormatSettings::DateOrder::kDayMonthYear:
      fields = {day, month, year};
      break;
    case TFormatSettings::DateOrder::kYearMonthDay:
      break;
  }
  AppendNumber(text, fields[0].value, fields[0].minDigits);
  for (std::size_t i = 1; i < fields.size(); ++i) {
    text += fs.dateSeparator;
    AppendNumber(text, fields[i].value, fields[i].minDigits);
  }
}

void AppendTime(std::string& text, const TDateTime& value, const TFormatSettings& fs) {
  int hour = value.hour;
  if (fs.twelveHourClock) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  const std::string* marker = nullptr;
  if (fs.twelveHourClock) {
    marker = value.hour < 12 ? &fs.amText : &fs.pmText;
    if (marker->empty()) marker = nullptr;
  }
  if (marker != nullptr && fs.markerBeforeTime) {
    text += *marker;
    text += ' ';
  }
  AppendNumber(text, hour, fs.hourLeadingZero ? 2 : 1);
  text += fs.timeSeparator;
  AppendNumber(text, value.minute, 2);
  text += fs.timeSeparator;
  AppendNumber(text, value.second, 2);
  if (marker != nullptr && !fs.markerBeforeTime) {
    text += ' ';
    text += *marker;
  }
}

}  // namespace

const TFormatSettings& FormatSettings() {
  return CurrentSettings();
}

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
  if (--holds == 0 && heldBack) {
    CurrentSettings() = *heldBack;
    heldBack.reset();
  }
}

std::string DateTimeToStr(const TDateTime& value, const TFormatSettings& fs) {
  static constexpr TDateTime kFirstFullDay{1899, 12, 31, 0, 0, 0};
  std::string text;
  text.reserve(32);
  if (value < kFirstFullDay) {
    AppendTime(text, value, fs);
  } else {
    AppendDate(text, value, fs);
    if (value.hour != 0 || value.minute != 0 || value.second != 0) {
      text += ' ';
      AppendTime(text, value, fs);
    }
  }
  return text;
}

}  // namespace shotdater
