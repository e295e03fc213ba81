// Path delimiters and upper-casing on POSIX systems.

#include <cwchar>
#include <cwctype>
#include <vector>

#include "platform/paths.h"

namespace shotdater {

bool IsPathDelimiter(char c) {
  return c == '/';
}

char PathDelimiter() {
  return '/';
}

std::string SystemUpperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::mbstate_t state{};
  std::vector<char> encoded(MB_CUR_MAX > 0 ? MB_CUR_MAX : 1);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      // ASCII letters alone, so that a Turkish locale still upper-cases "i" to "I".
      result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      ++i;
      continue;
    }
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, text.data() + i, text.size() - i, &state);
    if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
        length == 0) {
      // A byte that starts no character of the locale's encoding is kept as it is.
      state = std::mbstate_t{};
      result += c;
      ++i;
      continue;
    }
    const auto upper = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(wide)));
    std::mbstate_t outState{};
    const std::size_t written = upper == wide ? static_cast<std::size_t>(-1)
                                              : std::wcrtomb(encoded.data(), upper, &outState);
    if (written == static_cast<std::size_t>(-1)) {
      result.append(text.data() + i, length);
    } else {
      result.append(encoded.data(), written);
    }
    i += length;
  }
  return result;
}

}  // namespace shotdater
