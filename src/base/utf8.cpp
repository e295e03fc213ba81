/*
 * Converts between UTF-8, code points and UTF-16, and prepares text for the log. The functions
 * that read UTF-8 are loops around DecodeUtf8: they advance by the length it returns, and those
 * that go on after a 0 step over a single byte, so that they reach the end and pick up again at
 * the next character. Surrogates that pair with nothing survive the way from UTF-16 to UTF-8 and
 * back, because both directions treat them as ordinary code points.
 */
#include "base/utf8.h"

namespace shotdater {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Control characters (C0, DEL, C1) and the separators at which a text view starts a new line:
// a log line that held one could pass for two lines.
bool BreaksTheLine(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 ||
         codePoint == 0x2029;
}

}  // namespace

// The first byte settles the length, the bits it contributes and the least code point that needs
// such a length. When 0 is returned, codePoint may already hold a partial value and must not be
// used.
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint, bool surrogates) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  // Must precede the loop, which reads text[i] up to length without looking at the size.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    // Each further byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // Catches what the first byte cannot show: E0 80 AF comes to 0x2F, below 0x800, and F4 90 80 80
  // comes to 0x110000.
  if (codePoint < least || codePoint > 0x10FFFF) return 0;
  if (!surrogates && codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// Does not check its input: a code point above U+10FFFF would come out as bytes that DecodeUtf8
// refuses.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | codePoint >> 18);
    out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool AppendUtf16(std::u16string& out, std::string_view text, bool surrogates) {
  bool valid = true;
  while (!text.empty()) {
    char32_t codePoint = 0;
    // Surrogates are always accepted here, so that a kept one becomes its unit again; the
    // parameter decides only whether it makes the result false.
    std::size_t length = DecodeUtf8(text, codePoint, true);
    if (length == 0) {
      codePoint = 0xFFFD;
      length = 1;
      valid = false;
    } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF && !surrogates) {
      valid = false;
    }
    if (codePoint >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give D83D and its lower
      // ten bits 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(codePoint);
    }
    text.remove_prefix(length);
  }
  return valid;
}

void AppendUtf8OfUtf16(std::string& out, std::u16string_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    // A high surrogate at the end or without a low one after it, and a low one standing alone,
    // fall through to the plain append below.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size()) {
      const char32_t low = units[i + 1];
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit);
  }
}

std::string SanitizedForLog(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    char32_t codePoint = 0;
    // Surrogates are refused here, so one kept in the text turns into three replacement
    // characters, one for each of its bytes.
    const std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) {
      result += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    if (BreaksTheLine(codePoint)) {
      result += kReplacement;
    } else {
      result += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return result;
}

namespace {

void AppendEscape(std::string& out, const char* prefix, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += prefix;
  // Writes the highest digit first: 0x1b with two digits gives "1b".
  for (int digit = digits - 1; digit >= 0; --digit) out += kHex[(value >> (4 * digit)) & 0xF];
}

}  // namespace

std::string EscapedForLog(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, c, true);
    if (length == 0) {
      // A byte that fails to decode is at least 0x80, so this form cannot be confused with the \x
      // escapes of control characters below, which are all under 0x80.
      AppendEscape(result, "\\x", static_cast<unsigned char>(text[0]), 2);
      text.remove_prefix(1);
      continue;
    }
    if (c == '\t') {
      result += "\\t";
    } else if (c == '\n') {
      result += "\\n";
    } else if (c == '\r') {
      result += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscape(result, "\\x", static_cast<unsigned>(c), 2);
    } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
               (c >= 0xD800 && c <= 0xDFFF)) {
      AppendEscape(result, "\\u", static_cast<unsigned>(c), 4);
    } else {
      result += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return result;
}

}  // namespace shotdater
