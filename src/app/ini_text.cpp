#include "app/ini_text.h"

#include <cstdint>
#include <string_view>

#include "platform/utf8.h"

namespace shotdater {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";

void AppendUtf16Le(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

// The next code point of UTF-8 text made by DecodeIniText (which keeps a unit that paired with
// nothing) or by the program; a byte that starts no character stands for U+FFFD.
std::uint32_t NextCode(const std::string& text, std::size_t& i) {
  char32_t code = 0;
  const std::size_t length = DecodeUtf8(std::string_view(text).substr(i), code, true);
  if (length == 0) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return code;
}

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
  const auto unitAt = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]) |
                                      static_cast<unsigned char>(bytes[k + 1]) << 8);
  };
  for (std::size_t k = 2; k < end; k += 2) {
    const std::uint32_t unit = unitAt(k);
    if (unit >= 0xD800 && unit < 0xDC00 && k + 2 < end) {
      const std::uint32_t low = unitAt(k + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(result.text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        k += 2;
        continue;
      }
    }
    AppendUtf8(result.text, unit);
  }
  return result;
}

std::string EncodeIniText(const IniText& text) {
  if (text.encoding == IniText::Encoding::kEightBit) return text.mark + text.text;
  std::string bytes = text.mark;
  for (std::size_t i = 0; i < text.text.size();) {
    const std::uint32_t code = NextCode(text.text, i);
    if (code >= 0x10000) {
      AppendUtf16Le(bytes, 0xD800 + ((code - 0x10000) >> 10));
      AppendUtf16Le(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      AppendUtf16Le(bytes, code);
    }
  }
  return bytes + text.tail;
}

}  // namespace shotdater
