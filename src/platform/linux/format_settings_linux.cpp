// The log's date and time format, read from the strftime formats of the LC_TIME locale.

#include "platform/linux/format_settings_linux.h"
#include "platform/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/utf8.h"

namespace shotdater {

namespace {

// One piece of a strftime format: a conversion such as %-d, or the literal text between two.
struct Token {
  bool conversion = false;
  char letter = 0;    // what it converts: Y, m, d, H ...
  std::string flags;  // the flag characters in front of it: _ - 0 ^ #
  std::string text;   // the literal text
};

void AppendLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (tokens.empty() || tokens.back().conversion) tokens.push_back(Token{});
  tokens.back().text += text;
}

// Splits a format into tokens, replacing the composite conversions by what they stand for;
// %r stands for the locale's 12-hour format.
void Tokenize(std::string_view format, std::string_view amPmFormat, std::vector<Token>& tokens) {
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      AppendLiteral(tokens, format.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    Token token;
    token.conversion = true;
    while (j < format.size() && std::string_view("_-0^#").find(format[j]) != std::string_view::npos)
      token.flags += format[j++];
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;  // field width
    if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;   // alternative digits
    if (j == format.size()) {
      AppendLiteral(tokens, format.substr(i));
      return;
    }
    token.letter = format[j];
    i = j + 1;
    switch (token.letter) {
      case '%':
        AppendLiteral(tokens, "%");
        break;
      case 'D':
        Tokenize("%m/%d/%y", {}, tokens);
        break;
      case 'F':
        Tokenize("%Y-%m-%d", {}, tokens);
        break;
      case 'T':
        Tokenize("%H:%M:%S", {}, tokens);
        break;
      case 'R':
        Tokenize("%H:%M", {}, tokens);
        break;
      case 'r':
        // An empty text, or %r inside the 12-hour format itself, gets the POSIX meaning.
        Tokenize(amPmFormat.empty() ? "%I:%M:%S %p" : amPmFormat, {}, tokens);
        break;
      default:
        tokens.push_back(token);
        break;
    }
  }
}

std::size_t FindConversion(const std::vector<Token>& tokens, std::string_view letters) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].conversion && letters.find(tokens[i].letter) != std::string_view::npos) return i;
  }
  return tokens.size();
}

// The text between the conversion at index and the next one, when that is a single character
// that can stand between numbers; the fallback otherwise (such as for the Japanese 年 or 時).
std::string SeparatorAfter(const std::vector<Token>& tokens, std::size_t index,
                           const char* fallback) {
  if (index + 2 >= tokens.size()) return fallback;
  const Token& between = tokens[index + 1];
  if (between.conversion || between.text.size() != 1) return fallback;
  const char c = between.text[0];
  const bool letterOrDigit =
      (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c == ' ' || (c > ' ' && c < 0x7F && !letterOrDigit)) return between.text;
  return fallback;
}

// Whether a number conversion is padded with zeros; its flags decide over its own habit.
bool PadsWithZero(const Token& token, bool zeroByDefault) {
  bool zero = zeroByDefault;
  for (const char flag : token.flags) {
    if (flag == '-' || flag == '_') zero = false;
    if (flag == '0') zero = true;
  }
  return zero;
}

// The marker as the log shows it; the program's texts are UTF-8, so a marker in another
// encoding is replaced as an empty one is.
std::string MarkerText(const std::string& text, const char* fallback, bool lowerCase) {
  std::string marker = text.empty() || !IsValidUtf8(text) ? fallback : text;
  if (lowerCase) {
    for (char& c : marker) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return marker;
}

bool IsPosixLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}

}  // namespace

TFormatSettings FormatSettingsFromLangInfo(const TLangInfoTimeFormats& formats) {
  using DateOrder = TFormatSettings::DateOrder;
  TFormatSettings fs;

  std::vector<Token> date;
  Tokenize(formats.dateFormat, formats.timeFormatAmPm, date);
  const std::size_t first = FindConversion(date, "YyCGgmbBhde");
  if (first < date.size()) {
    const std::string_view months = "mbBh";
    const std::string_view days = "de";
    const char letter = date[first].letter;
    fs.dateOrder = months.find(letter) != std::string_view::npos ? DateOrder::kMonthDayYear
                   : days.find(letter) != std::string_view::npos ? DateOrder::kDayMonthYear
                                                                 : DateOrder::kYearMonthDay;
    fs.dateSeparator = SeparatorAfter(date, first, "/");
  }
  // Month names are written as numbers here, with the usual two digits.
  const std::size_t month = FindConversion(date, "m");
  if (month < date.size()) fs.monthLeadingZero = PadsWithZero(date[month], true);
  const std::size_t day = FindConversion(date, "de");
  if (day < date.size()) fs.dayLeadingZero = PadsWithZero(date[day], date[day].letter == 'd');

  std::vector<Token> time;
  Tokenize(formats.timeFormat, formats.timeFormatAmPm, time);
  const std::size_t hour = FindConversion(time, "HIkl");
  if (hour < time.size()) {
    const char letter = time[hour].letter;
    fs.twelveHourClock = letter == 'I' || letter == 'l';
    fs.hourLeadingZero = PadsWithZero(time[hour], letter == 'H' || letter == 'I');
    fs.timeSeparator = SeparatorAfter(time, hour, ":");
  }
  const std::size_t marker = FindConversion(time, "pP");
  fs.markerBeforeTime = marker < hour;
  const bool lowerCase = marker < time.size() && time[marker].letter == 'P';
  fs.amText = MarkerText(formats.amText, "AM", lowerCase);
  fs.pmText = MarkerText(formats.pmText, "PM", lowerCase);
  return fs;
}

TFormatSettings LoadFormatSettings() {
  const char* name = setlocale(LC_TIME, nullptr);
  // The POSIX locale is what runs when no locale was chosen; its month-first date is no user's
  // choice, so the program's own year-first format stays.
  if (name == nullptr || IsPosixLocale(name)) return TFormatSettings{};
  const locale_t locale = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return TFormatSettings{};
  TLangInfoTimeFormats formats;
  formats.dateFormat = nl_langinfo_l(D_FMT, locale);
  formats.timeFormat = nl_langinfo_l(T_FMT, locale);
  formats.timeFormatAmPm = nl_langinfo_l(T_FMT_AMPM, locale);
  formats.amText = nl_langinfo_l(AM_STR, locale);
  formats.pmText = nl_langinfo_l(PM_STR, locale);
  freelocale(locale);
  return FormatSettingsFromLangInfo(formats);
}

}  // namespace shotdater
