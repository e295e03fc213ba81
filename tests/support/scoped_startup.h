#pragma once
// Puts the process's locale and format settings back after a test that starts up.

#include <clocale>
#include <string>

#include "base/format.h"

namespace shotdater::test {

class ScopedStartUp {
 public:
  ScopedStartUp() : locale_(std::setlocale(LC_ALL, nullptr)), settings_(FormatSettings()) {}
  ~ScopedStartUp() {
    std::setlocale(LC_ALL, locale_.c_str());
    SetFormatSettings(settings_);
  }
  ScopedStartUp(const ScopedStartUp&) = delete;
  ScopedStartUp& operator=(const ScopedStartUp&) = delete;

 private:
  std::string locale_;
  TFormatSettings settings_;
};

}  // namespace shotdater::test
