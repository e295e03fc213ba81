#pragma once
// Pins the time zone or the LC_TIME locale for one test and puts the old one back afterwards.

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/local_time.h"

namespace shotdater::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(tz);
  }
  ~ScopedTimeZone() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  static void Set(const char* tz) {
#ifdef _WIN32
    // A Windows process cannot choose its own time zone: it runs in the system's, which the
    // test runner pins (under Wine, TZ when the process starts). The C run-time reads TZ for
    // itself and takes a name such as "Europe/Berlin" for UTC, so TZ is cleared to make it
    // follow the system's zone like the program does.
    static_cast<void>(tz);
    _putenv_s("TZ", "");
    _tzset();
#else
    if (tz) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    ResetTimeZoneCache();
#endif
  }
  std::optional<std::string> old_;
};

#ifndef _WIN32
// Sets one environment variable, or unsets it (nullptr), for one test and puts the old value
// back afterwards; TZ is taken exactly as given, and the zone is read again.
class ScopedEnvVar {
 public:
  ScopedEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnvVar() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
    tzset();
    ResetTimeZoneCache();
  }
  std::string name_;
  std::optional<std::string> old_;
};
#endif

// Sets LC_TIME (and LC_CTYPE) to a locale; Ok() is false when the system lacks it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    old_time_ = std::setlocale(LC_TIME, nullptr);
    old_ctype_ = std::setlocale(LC_CTYPE, nullptr);
    ok_ = std::setlocale(LC_TIME, name) != nullptr && std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~ScopedLocale() {
    std::setlocale(LC_TIME, old_time_.c_str());
    std::setlocale(LC_CTYPE, old_ctype_.c_str());
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::string old_time_;
  std::string old_ctype_;
  bool ok_ = false;
};

}  // namespace shotdater::test
