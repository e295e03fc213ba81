#include "app/ini_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace shotdater {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";

}  // namespace

IniText DecodeIniText(const std::string& bytes) {
  IniText result;
  if (bytes.compare(0, 2, kUtf16LeMark) != 0) {
    if (bytes.compare(0, 3, kUtf8Mark) == 0) result.mark = kUtf8Mark;
    result.text = bytes.substr(result.mark.size());
    return result;
  }
  result.encoding = IniText::Encoding::kUtf16Le;
  result.mark = kUtf16LeMark;
  const std::size_t end = bytes.size() - (bytes.size() % 2);
  if (end < bytes.size()) result.tail = bytes.substr(end);
  std::u16string units;
  units.reserve((end - 2) / 2);
  for (std::size_t k = 2; k < end; k += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                   static_cast<unsigned char>(bytes[k + 1]) << 8);
  }
  AppendUtf8OfUtf16(result.text, units);
  return result;
}

std::string EncodeIniText(const IniText& text) {
  if (text.encoding == IniText::Encoding::kEightBit) return text.mark + text.text;
  // Text made by DecodeIniText keeps a unit that paired with nothing, and goes back to the same
  // unit; a byte of the program's that starts no character is written as U+FFFD.
  std::u16string units;
  AppendUtf16(units, text.text);
  std::string bytes = text.mark;
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes + text.tail;
}

}  // namespace shotdater
