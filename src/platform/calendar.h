#pragma once
// A local calendar date-time, as the readers' texts give it and the log writes it.

#include <compare>

namespace shotdater {

// A local calendar date with a time of day, years 1 to 9999, whole seconds.
struct TDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

}  // namespace shotdater
