#pragma once
// A date-time as the tests write it in their messages and compare it: 2008-10-30 17:03:40.

#include <cstdio>
#include <string>

#include "base/calendar.h"

namespace shotdater::test {

inline std::string Show(const TDateTime& value) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                value.day, value.hour, value.minute, value.second);
  return text;
}

}  // namespace shotdater::test
