// The local time zone on POSIX systems: the TZ database through localtime_r, which keeps no
// state between calls beyond the zone itself.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/local_time.h"

namespace shotdater {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A zone written out as a rule (POSIX TZ): a name of three or more letters, or one in angle
// brackets, then the offset from UTC ("JST-9", "<+09>-9", "CET-1CEST,M3.5.0,M10.5.0/3"). The C
// library reads such a rule when no zone data has the name.
bool IsPosixRule(std::string_view tz) {
  std::size_t i = 0;
  if (!tz.empty() && tz[0] == '<') {
    const std::size_t close = tz.find('>');
    if (close == std::string_view::npos || close < 4) return false;
    i = close + 1;
  } else {
    while (i < tz.size() && IsLetter(tz[i])) ++i;
    if (i < 3) return false;
  }
  if (i < tz.size() && (tz[i] == '+' || tz[i] == '-')) ++i;
  return i < tz.size() && IsDigit(tz[i]);
}

// Names that the C library takes for UTC even without their data, rightly.
bool IsUtcName(std::string_view name) {
  if (name.starts_with("Etc/")) name.remove_prefix(4);
  constexpr std::array<std::string_view, 6> kNames{"UTC",  "UCT",       "GMT",
                                                   "Zulu", "Universal", "Greenwich"};
  for (const std::string_view utc : kNames) {
    if (name == utc) return true;
  }
  return false;
}

// Whether the file holds zone data: it is there, may be read and starts as zone data does.
bool HoldsZoneData(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char magic[4] = {};
  ssize_t got;
  do {
    got = ::read(fd, magic, sizeof magic);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  return got == 4 && std::string_view(magic, 4) == "TZif";
}

}  // namespace

int LocalOffsetAt(UnixSeconds utc) {
  const auto seconds = static_cast<time_t>(utc);
  struct tm local {};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

void ResetTimeZoneCache() {
  // The C library reads the zone again after tzset(); nothing is kept here.
  ::tzset();
}

std::string UnloadableTimeZone() {
  const char* value = std::getenv("TZ");
  if (value == nullptr) return {};
  // A leading ":" asks for zone data by name, as does a bare name; glibc reads both alike.
  std::string_view name = value;
  if (name.starts_with(':')) name.remove_prefix(1);
  // Empty: UTC, or the system's own zone.
  if (name.empty() || IsPosixRule(name) || IsUtcName(name)) return {};
  std::string path(name);
  if (!name.starts_with('/')) {
    const char* folder = std::getenv("TZDIR");
    path = std::string(folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo") +
           "/" + path;
  }
  return HoldsZoneData(path) ? std::string() : std::string(value);
}

}  // namespace shotdater
