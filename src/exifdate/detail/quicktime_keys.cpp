/*
 * Finds the recording time in a movie's metadata and parses it. FindCreationDate locates the list
 * of names and the list of values in one walk, asks FindKeyNumber for the position of the wanted
 * name, then walks the values for the box with that number and has ReadTextValue copy its text.
 * ParseZonedTime is independent of the stream and takes such a text apart from left to right, with
 * Number and Mark moving a shared index. A failed step ends either job at once.
 */
#include "exifdate/detail/quicktime_keys.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "exifdate/detail/tiff.h"

namespace shotdater::exifdate_detail {

namespace {

constexpr std::string_view kCreationDateKey = "com.apple.quicktime.creationdate";
// A phone's movie names a dozen keys; the list is looked through this far.
constexpr std::uint32_t kMaxKeys = 1024;
// An ISO 8601 time with a fraction and its zone fits easily.
constexpr std::size_t kMaxValue = 64;
// The "data" box's well-known type of a UTF-8 text.
constexpr std::uint32_t kUtf8 = 1;

// Compares four bytes whatever the length of type, so type must have at least four characters.
bool IsType(const Box& box, std::string_view type) {
  return std::memcmp(box.type.data(), type.data(), box.type.size()) == 0;
}

// Knows nothing of boxes: the caller must first make sure that the range lies inside the box it
// reads from.
BoxResult ReadBytes(ReadStream& stream, std::int64_t at, char* bytes, std::size_t size) {
  return stream.Seek(at) && stream.ReadRecord(bytes, size) ? BoxResult::kFound : BoxResult::kCut;
}

// The number of the creation date's key, from 1; 0 when "keys" has none.
BoxResult FindKeyNumber(ReadStream& stream, Box keys, std::uint32_t& number) {
  // Numbers start at 1, so 0 is free to mean that no key was found. keys is a copy because
  // ReadFullBox moves its content past the version and flags.
  number = 0;
  std::uint8_t version = 0;
  if (const BoxResult r = ReadFullBox(stream, keys, version); r != BoxResult::kFound) return r;
  BoxFields list(stream, keys);
  const std::uint32_t count = list.U32();
  for (std::uint32_t i = 1; i <= count && i <= kMaxKeys && list.Result() == BoxResult::kFound;
       ++i) {
    // An entry is a 4-byte size that counts itself, a 4-byte namespace and the name. For the
    // wanted key the size is 4 + 4 + 32 = 40.
    const std::int64_t at = list.Position();
    const std::uint32_t size = list.U32();
    const std::array<char, 4> space = list.Type();
    if (list.Result() != BoxResult::kFound) break;
    // A size below 8 would make nameSize negative and send the position backwards.
    if (size < 8) return BoxResult::kMalformed;
    const std::int64_t nameSize = static_cast<std::int64_t>(size) - 8;
    // Skipping before the name is read proves that the name lies inside the box, which ReadBytes
    // does not check. It also leaves the list at the next entry, whether this one matches or not.
    list.Skip(nameSize);
    if (list.Result() != BoxResult::kFound) break;
    if (std::memcmp(space.data(), "mdta", 4) != 0 ||
        nameSize != static_cast<std::int64_t>(kCreationDateKey.size()))
      continue;
    // Only a name of exactly this length gets here, so the fixed array holds it whole. Entries
    // passed over still count in i, since the value boxes refer to positions in the full list.
    std::array<char, kCreationDateKey.size()> name;
    if (const BoxResult r = ReadBytes(stream, at + 8, name.data(), name.size());
        r != BoxResult::kFound)
      return r;
    if (std::string_view(name.data(), name.size()) == kCreationDateKey) {
      number = i;
      return BoxResult::kFound;
    }
  }
  // Running out of entries or reaching kMaxKeys gives kNotFound; a field that could not be read
  // gives its own result.
  return list.Result() == BoxResult::kFound ? BoxResult::kNotFound : list.Result();
}

// The text of the "data" box in the value's box.
BoxResult ReadTextValue(ReadStream& stream, const Box& entry, std::string& value) {
  Box data;
  if (const BoxResult r = FindBox(stream, {entry.content, entry.end}, "data", nullptr, data);
      r != BoxResult::kFound)
    return r;
  BoxFields fields(stream, data);
  const std::uint32_t type = fields.U32();
  fields.Skip(4);  // locale
  if (fields.Result() != BoxResult::kFound) return fields.Result();
  if (type != kUtf8) return BoxResult::kNotFound;
  // The text has no length of its own: it is the rest of the box after type and locale. Anything
  // beyond kMaxValue is left out, which keeps the read within the array.
  const auto size = static_cast<std::size_t>(
      std::min<std::int64_t>(data.end - fields.Position(), static_cast<std::int64_t>(kMaxValue)));
  std::array<char, kMaxValue> text;
  if (const BoxResult r = ReadBytes(stream, fields.Position(), text.data(), size);
      r != BoxResult::kFound)
    return r;
  value.assign(text.data(), size);
  return BoxResult::kFound;
}

// Reads a number of exactly `digits` digits.
bool Number(std::string_view text, std::size_t& at, std::size_t digits, int& value) {
  // at must not exceed text.size(), or the subtraction would wrap. On failure at stays put, but
  // value may already have changed.
  if (text.size() - at < digits) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return true;
}

// Steps over one character if it is among marks; otherwise at stays put, so a caller can ignore
// the result for an optional mark.
bool Mark(std::string_view text, std::size_t& at, std::string_view marks) {
  if (at >= text.size() || marks.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

}  // namespace

BoxResult FindCreationDate(ReadStream& stream, const Box& meta, std::string& value) {
  // QuickTime's "meta" holds its boxes at once; the ISO form is a full box, with its version
  // and flags first. The handler box comes first in both.
  if (meta.end - meta.content < 8) return BoxResult::kNotFound;
  // Bytes 4 to 7 of the content tell the forms apart. With content at 100, "hdlr" at 104 means
  // that the first box starts at 100; otherwise four bytes of version and flags come first and it
  // starts at 104.
  BoxFields start(stream, meta);
  start.Skip(4);
  const std::array<char, 4> first = start.Type();
  if (start.Result() != BoxResult::kFound) return start.Result();
  const BoxSpan inMeta{meta.content + (std::memcmp(first.data(), "hdlr", 4) == 0 ? 0 : 4),
                       meta.end};

  // The two boxes may come in either order. The first of each kind counts, and the walk stops once
  // both are there.
  Box keys, list;
  bool haveKeys = false, haveList = false;
  if (const BoxResult r = WalkBoxes(stream, inMeta,
                                    [&](const Box& box, bool& goOn) {
                                      if (IsType(box, "keys") && !haveKeys) {
                                        keys = box;
                                        haveKeys = true;
                                      } else if (IsType(box, "ilst") && !haveList) {
                                        list = box;
                                        haveList = true;
                                      }
                                      goOn = !(haveKeys && haveList);
                                      return BoxResult::kFound;
                                    });
      r != BoxResult::kFound)
    return r;
  if (!haveKeys || !haveList) return BoxResult::kNotFound;

  std::uint32_t number = 0;
  if (const BoxResult r = FindKeyNumber(stream, keys, number); r != BoxResult::kFound) return r;
  bool found = false;
  BoxResult valueResult = BoxResult::kNotFound;
  if (const BoxResult r = WalkBoxes(stream, {list.content, list.end},
                                    [&](const Box& box, bool& goOn) {
                                      // The four type bytes of a value box are a big-endian number
                                      // here, not letters: 00 00 00 03 is the value of the third
                                      // key.
                                      const auto* t =
                                          reinterpret_cast<const std::uint8_t*>(box.type.data());
                                      const std::uint32_t key = Be32(t);
                                      if (key != number) return BoxResult::kFound;
                                      goOn = false;
                                      found = true;
                                      // Kept apart from the walk's own result, so that a value
                                      // which is no text can be told from a damaged list. value is
                                      // assigned only when the whole read succeeds.
                                      valueResult = ReadTextValue(stream, box, value);
                                      return BoxResult::kFound;
                                    });
      r != BoxResult::kFound)
    return r;
  return found ? valueResult : BoxResult::kNotFound;
}

// time is meaningful only when this returns true: the fields are filled in as the text is read,
// before the rest is known to be valid.
bool ParseZonedTime(std::string_view text, ZonedTime& time) {
  std::size_t at = 0;
  TDateTime& f = time.fields;
  if (!Number(text, at, 4, f.year) || !Mark(text, at, "-:") || !Number(text, at, 2, f.month) ||
      !Mark(text, at, "-:") || !Number(text, at, 2, f.day) || !Mark(text, at, "T ") ||
      !Number(text, at, 2, f.hour) || !Mark(text, at, ":") || !Number(text, at, 2, f.minute) ||
      !Mark(text, at, ":") || !Number(text, at, 2, f.second) || !IsCalendarTime(f))
    return false;
  if (Mark(text, at, ".,")) {
    // A fraction mark needs at least one digit after it.
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return false;
  }
  time.instant.reset();
  if (at == text.size()) return true;
  if (Mark(text, at, "Z")) {
    time.instant = SecondsOfUtc(f);
    return at == text.size();
  }
  // Noted before Mark steps over the sign.
  const bool east = at < text.size() && text[at] == '+';
  if (!Mark(text, at, "+-")) return false;
  int hours = 0, minutes = 0;
  if (!Number(text, at, 2, hours)) return false;
  // Minutes may be missing altogether, as in +02, but a colon with nothing after it fails.
  if (at < text.size()) {
    Mark(text, at, ":");
    if (!Number(text, at, 2, minutes)) return false;
  }
  if (at != text.size() || hours > 23 || minutes > 59) return false;
  const int offset = (hours * 60 + minutes) * 60;
  // Local time east of Greenwich is ahead of UTC, so its offset is taken away: 19:32:26+0200 has
  // an offset of 7200 seconds and becomes 17:32:26 UTC.
  time.instant = SecondsOfUtc(f) - (east ? offset : -offset);
  return true;
}

}  // namespace shotdater::exifdate_detail
