#include "exifdate/detail/xmp_scan.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/calendar.h"
#include "exifdate/detail/found_time.h"

namespace shotdater::exifdate_detail {

namespace {

constexpr std::array<std::string_view, 3> kProperties = {
    "exif:DateTimeOriginal",
    "xmp:CreateDate",
    "photoshop:DateCreated",
};
// A property's value is a date text; a longer one is no date.
constexpr std::size_t kMaxValue = 64;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the digits of a field of exactly `width` digits.
bool Number(std::string_view text, std::size_t& at, std::size_t width, int& value) {
  if (text.size() - at < width) return false;
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += width;
  return true;
}

bool Char(std::string_view text, std::size_t& at, std::string_view any) {
  if (at >= text.size() || any.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

// An XMP date: YYYY-MM-DD, then optionally Thh:mm, :ss, a fraction, and Z or +hh:mm / -hh:mm.
// Exif's own form with ":" and " " is taken too, as some writers copy it.
std::optional<ShotTime> ParseXmpDate(std::string_view text) {
  TDateTime t;
  t.hour = t.minute = t.second = 0;
  std::size_t at = 0;
  if (!Number(text, at, 4, t.year) || !Char(text, at, "-:") || !Number(text, at, 2, t.month) ||
      !Char(text, at, "-:") || !Number(text, at, 2, t.day))
    return std::nullopt;
  std::optional<int> offset;
  if (Char(text, at, "T ")) {
    if (!Number(text, at, 2, t.hour) || !Char(text, at, ":") || !Number(text, at, 2, t.minute))
      return std::nullopt;
    if (Char(text, at, ":") && !Number(text, at, 2, t.second)) return std::nullopt;
    if (Char(text, at, ".,"))
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (Char(text, at, "Z")) {
      offset = 0;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      const int sign = text[at++] == '-' ? -1 : 1;
      int hours = 0, minutes = 0;
      if (!Number(text, at, 2, hours) || !Char(text, at, ":") || !Number(text, at, 2, minutes) ||
          hours > 23 || minutes > 59)
        return std::nullopt;
      offset = sign * (hours * 3600 + minutes * 60);
    }
  }
  if (at != text.size() || !IsCalendarTime(t) || !FileDateHolds(t)) return std::nullopt;
  // The text in the form every reader's text has, so that it reads as the fields do.
  ShotTime time = TimeOfFields(t);
  if (offset) time.instant = SecondsOfUtc(t) - *offset;
  return time;
}

// The value that follows the property's name at `at`: an attribute's quoted text, or an
// element's text up to its end tag. Empty when neither stands there.
std::string_view ValueAfter(std::string_view packet, std::size_t at, bool element) {
  if (element) {
    const std::size_t close = packet.find('>', at);
    if (close == std::string_view::npos || packet[close - 1] == '/') return {};
    const std::size_t end = packet.find('<', close);
    if (end == std::string_view::npos) return {};
    return packet.substr(close + 1, end - close - 1);
  }
  while (at < packet.size() && IsSpace(packet[at])) ++at;
  if (at >= packet.size() || packet[at] != '=') return {};
  ++at;
  while (at < packet.size() && IsSpace(packet[at])) ++at;
  if (at >= packet.size() || (packet[at] != '"' && packet[at] != '\'')) return {};
  const std::size_t end = packet.find(packet[at], at + 1);
  if (end == std::string_view::npos) return {};
  return packet.substr(at + 1, end - at - 1);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ShotTime> XmpShotTime(std::string_view packet) {
  for (const std::string_view name : kProperties) {
    for (std::size_t at = packet.find(name); at != std::string_view::npos;
         at = packet.find(name, at + 1)) {
      if (at == 0) continue;
      const char before = packet[at - 1];
      const bool element = before == '<';
      if (!element && !IsSpace(before)) continue;  // a longer name, or an end tag
      const std::size_t after = at + name.size();
      // The name must end here: "xmp:CreateDate" is not "xmp:CreateDateX".
      if (after < packet.size() && !IsSpace(packet[after]) && packet[after] != '=' &&
          packet[after] != '>' && packet[after] != '/')
        continue;
      const std::string_view value = Trimmed(ValueAfter(packet, after, element));
      if (value.empty() || value.size() > kMaxValue) continue;
      if (auto time = ParseXmpDate(value)) return time;
    }
  }
  return std::nullopt;
}

std::optional<ShotTime> XmpShotTimeAt(ReadStream& file, std::int64_t begin, std::int64_t length) {
  if (begin < 0 || length <= 0 || !file.Seek(begin)) return std::nullopt;
  std::string packet(static_cast<std::size_t>(std::min<std::int64_t>(length, kMaxXmpScanned)),
                     '\0');
  std::size_t size = 0;
  while (size < packet.size()) {
    const std::size_t count = file.ReadSome(packet.data() + size, packet.size() - size);
    if (count == 0) break;
    size += count;
  }
  packet.resize(size);
  return XmpShotTime(packet);
}

bool NeedsXmp(const ReadResult& exif) {
  return !exif || !exif.Time().local || !FileDateHolds(*exif.Time().local);
}

ReadResult OrXmp(ReadResult exif, std::optional<ShotTime> xmp) {
  if (xmp) return std::move(*xmp);
  return exif;
}

}  // namespace shotdater::exifdate_detail
