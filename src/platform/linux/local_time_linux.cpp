// The local time zone on POSIX systems: the zone that TZ names (or /etc/localtime), read from its
// zone data once by the program itself and looked up from then on without the C library, which
// would read it again at its first call and, should that read fail, take UTC in silence.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/zone_rules.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"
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

enum class Read { kRead, kMissing, kFailed };

// Zone data is small (a few kilobytes); a file larger than this is not zone data.
constexpr off_t kMostZoneData = 1 << 20;

Read ReadZoneFile(const std::string& path, std::string& data) {
  const SystemResult<int> opened = posix::Made("openat", [&] {
    return posix::Calls().openAt(AT_FDCWD, path.c_str(), posix::kZoneOpenFlags, 0);
  });
  if (opened.Failed()) {
    return opened.error.Is(ENOENT) || opened.error.Is(ENOTDIR) ? Read::kMissing : Read::kFailed;
  }
  const int fd = opened.value;
  struct stat info {};
  Read result = Read::kRead;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostZoneData) {
    result = Read::kFailed;
  } else {
    data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
      const ssize_t got =
          posix::Retried([&] { return ::read(fd, data.data() + have, data.size() - have); });
      if (got < 0) result = Read::kFailed;
      if (got <= 0) break;
      have += static_cast<std::size_t>(got);
      if (have == data.size()) {
        result = Read::kFailed;  // grew while read
        break;
      }
    }
    data.resize(have);
  }
  ::close(fd);
  return result;
}

struct LoadedZone {
  bool tzSet = false;
  std::string tz;
  // None: the zone cannot be used (start-up refuses to run in it).
  std::optional<ZoneRules> rules;
};

// What TZ (set or not) stands for, as the C library reads it.
LoadedZone LoadZone(const char* value) {
  LoadedZone zone;
  zone.tzSet = value != nullptr;
  if (value != nullptr) zone.tz = value;
  std::string path = "/etc/localtime";
  if (value != nullptr) {
    // A leading ":" asks for zone data by name, as does a bare name; glibc reads both alike.
    std::string_view name = value;
    if (name.starts_with(':')) name.remove_prefix(1);
    if (name.empty()) {
      zone.rules = ZoneRules();
      return zone;
    }
    path = std::string(name);
    if (!name.starts_with('/')) {
      const char* folder = std::getenv("TZDIR");
      path = std::string(folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo") +
             "/" + path;
    }
    std::string data;
    const Read read = ReadZoneFile(path, data);
    if (read == Read::kRead) {
      zone.rules = ZoneRules::FromZoneData(data);
    } else if (read == Read::kMissing && IsPosixRule(name)) {
      zone.rules = ZoneRules::FromRule(name);
    } else if (read == Read::kMissing && IsUtcName(name)) {
      zone.rules = ZoneRules();
    }
    return zone;
  }
  // No TZ: the system's zone; a system with none configured keeps UTC, as the C library does.
  std::string data;
  const Read read = ReadZoneFile(path, data);
  if (read == Read::kRead) {
    zone.rules = ZoneRules::FromZoneData(data);
  } else if (read == Read::kMissing) {
    zone.rules = ZoneRules();
  }
  return zone;
}

// Workers look zones up at once; a zone once loaded stays, so that a reference to it never
// dangles when another is loaded (after ResetTimeZoneCache, which only tests call on POSIX).
std::mutex zonesMutex;
std::vector<std::unique_ptr<const LoadedZone>> zones;
std::atomic<const LoadedZone*> current{nullptr};

const LoadedZone& Keep(LoadedZone zone) {
  zones.push_back(std::make_unique<const LoadedZone>(std::move(zone)));
  current.store(zones.back().get(), std::memory_order_release);
  return *zones.back();
}

// The zone loaded last; TZ is not asked again (a look through the whole environment at every
// offset would cost more than the offset).
const LoadedZone& CurrentZone() {
  const LoadedZone* zone = current.load(std::memory_order_acquire);
  if (zone != nullptr) return *zone;
  const std::lock_guard lock(zonesMutex);
  zone = current.load(std::memory_order_acquire);
  if (zone != nullptr) return *zone;
  return Keep(LoadZone(std::getenv("TZ")));
}

}  // namespace

int LocalOffsetAt(UnixSeconds utc) {
  const LoadedZone& zone = CurrentZone();
  if (zone.rules) return zone.rules->OffsetAt(utc);
  // Only where nobody checked the zone at start: what the C library makes of it.
  const auto seconds = static_cast<time_t>(utc);
  struct tm local {};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

void ResetTimeZoneCache() {
  // The zone (or TZDIR, or /etc/localtime) may have changed: it is read again when next asked.
  current.store(nullptr, std::memory_order_release);
  ::tzset();
}

std::string LoadTimeZone() {
  const char* value = std::getenv("TZ");
  const std::lock_guard lock(zonesMutex);
  const LoadedZone& zone = Keep(LoadZone(value));
  if (zone.rules) return {};
  return value != nullptr ? std::string(value) : std::string("/etc/localtime");
}

}  // namespace shotdater
