#include "batch/name_order.h"

#include "base/utf8.h"

namespace shotdater {

namespace {

// Above every code point, so that stray bytes sort after the characters.
constexpr char32_t kStrayByte = 0x110000;

// The next character of text at at, moving at past it.
char32_t Next(std::string_view text, std::size_t& at) {
  // Camera names are ASCII: one byte, one character, without decoding.
  if (static_cast<unsigned char>(text[at]) < 0x80) return static_cast<unsigned char>(text[at++]);
  char32_t c = 0;
  const std::size_t length = DecodeUtf8(text.substr(at), c);
  if (length == 0) {
    c = kStrayByte + static_cast<unsigned char>(text[at]);
    ++at;
    return c;
  }
  at += length;
  return c;
}

}  // namespace

char32_t NameCapital(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: pairs of capital and small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) == 0 ? c - 1 : c;
  }
  // Greek.
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  // Fullwidth Latin.
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

bool NameBefore(std::string_view a, std::string_view b) {
  // Camera names are ASCII: compared byte by byte until a character beyond it.
  std::size_t at = 0;
  for (; at < a.size() && at < b.size(); ++at) {
    const auto x = static_cast<unsigned char>(a[at]);
    const auto y = static_cast<unsigned char>(b[at]);
    if ((x | y) >= 0x80) break;
    if (x != y) {
      const char32_t capitalX = NameCapital(x);
      const char32_t capitalY = NameCapital(y);
      if (capitalX != capitalY) return capitalX < capitalY;
    }
  }
  std::size_t atA = at;
  std::size_t atB = at;
  while (atA < a.size() && atB < b.size()) {
    const char32_t capitalA = NameCapital(Next(a, atA));
    const char32_t capitalB = NameCapital(Next(b, atB));
    if (capitalA != capitalB) return capitalA < capitalB;
  }
  if (atA < a.size() || atB < b.size()) return atB < b.size() && atA >= a.size();
  // The same but for case: code point order, which UTF-8's byte order keeps.
  return a < b;
}

}  // namespace shotdater
