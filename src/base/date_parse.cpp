// The parser of the readers' date texts, and the calendar checks it needs.

#include "base/date_parse.h"

#include "base/calendar.h"
#include "base/texts.h"
#include "base/utf8.h"

namespace shotdater {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Reads the text from left to right. Each Scan* skips the spaces in front of what it reads and
// moves on only when it succeeds.
class DateTextScanner {
 public:
  explicit DateTextScanner(std::string_view text) : text_(text) {}

  // year/month/day, all three numbers required.
  bool ScanDate(TDateTime& value) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ScanNumber(year) || !ScanChar('/') || !ScanNumber(month) || !ScanChar('/') ||
        !ScanNumber(day) || !IsValidDate(year, month, day)) {
      return false;
    }
    value.year = year;
    value.month = month;
    value.day = day;
    return true;
  }

  // hours[:minutes[:seconds]]; a separator must be followed by its number.
  bool ScanTime(TDateTime& value) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ScanNumber(hour)) return false;
    if (ScanChar(':')) {
      if (!ScanNumber(minute)) return false;
      if (ScanChar(':') && !ScanNumber(second)) return false;
    }
    if (!IsValidTime(hour, minute, second)) return false;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    return true;
  }

  // True when nothing but spaces is left.
  bool AtEnd() {
    SkipSpaces();
    return pos_ == text_.size();
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool ScanChar(char c) {
    SkipSpaces();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Unsigned decimal digits. A number too large for any field is no number at all, which also
  // keeps the sum from overflowing.
  bool ScanNumber(int& number) {
    static constexpr int kLargest = 99999;
    SkipSpaces();
    std::size_t p = pos_;
    int n = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
      n = n * 10 + (text_[p] - '0');
      if (n > kLargest) return false;
      ++p;
    }
    if (p == pos_) return false;
    pos_ = p;
    number = n;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
  {
    DateTextScanner scanner(text);
    value = TDateTime{};
    if (scanner.ScanDate(value) && (scanner.AtEnd() || scanner.ScanTime(value))) return true;
  }
  {
    DateTextScanner scanner(text);
    value = TDateTime{};  // a time alone lies on the first day, 1899-12-30
    if (scanner.ScanTime(value) && scanner.AtEnd()) return true;
  }
  return false;
}

std::string NotADateTimeText(std::string_view text) {
  // The text comes from inside the photo: it must not bring bytes or line breaks of its own
  // into the log.
  return MessageText(Message::kNotADateTime, {SanitizedForLog(text)});
}

}  // namespace shotdater
