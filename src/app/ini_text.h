#pragma once
// The encodings of a settings file, as the system's own reader tells them apart: a file that
// starts with a UTF-16LE byte-order mark is UTF-16 text, any other file is 8-bit text (which may
// start with a UTF-8 mark). Text inside the program is UTF-8 either way.

#include <string>

namespace shotdater {

struct IniText {
  enum class Encoding { kEightBit, kUtf16Le };
  Encoding encoding = Encoding::kEightBit;
  std::string mark;  // the byte-order mark the file starts with, written back as it was
  std::string text;  // UTF-8; a UTF-16 unit that pairs with nothing is kept as its own code
  std::string tail;  // a last byte that completes no UTF-16 unit, written back as it was
};

IniText DecodeIniText(const std::string& bytes);
// The bytes of a decoded file, unchanged where the text is unchanged.
std::string EncodeIniText(const IniText& text);

}  // namespace shotdater
