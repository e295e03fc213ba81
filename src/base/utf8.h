#pragma once
// UTF-8, the program's own encoding: reading it one character at a time, writing it, turning it
// into UTF-16, and text taken from inside a file made safe to show in a log line.

#include <cstddef>
#include <string>
#include <string_view>

namespace shotdater {

// The length in bytes of the UTF-8 character at the start of text, and its code point; 0 when
// the first byte begins none (a byte out of place, a sequence cut short or longer than needed, a
// code point beyond U+10FFFF). A surrogate (U+D800 to U+DFFF) counts as a character only when
// surrogates is true: text that keeps a UTF-16 unit that paired with nothing (as WTF-8 does).
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint, bool surrogates = false);

// Whether the whole text is valid UTF-8 (no surrogates).
bool IsValidUtf8(std::string_view text);

// Appends the code point in UTF-8; a surrogate is written like any other code point below
// U+10000, so that DecodeUtf8 with surrogates reads it back.
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the UTF-16 of UTF-8 text, as the wide Win32 functions and UTF-16 files take it. The
// whole text is converted: a surrogate kept as its own code (see DecodeUtf8) becomes that one unit
// again, and a byte that begins no character becomes U+FFFD. Returns false when a byte began no
// character, and, unless surrogates is true, when a surrogate was kept: when the text was no
// valid UTF-8.
bool AppendUtf16(std::u16string& out, std::string_view text, bool surrogates = false);

// Appends the UTF-8 of UTF-16 units, the one way back from UTF-16 (system names, UTF-16 files): a
// pair of surrogates is its code point; a surrogate that pairs with nothing is kept as its own
// code (as WTF-8 does), so that AppendUtf16 gives back the same units and a name that holds one
// reaches the same file again.
void AppendUtf8OfUtf16(std::string& out, std::u16string_view units);

// The text as valid UTF-8 that no log view breaks or colours: every byte that begins no valid
// UTF-8 character, and every control character and line or paragraph separator, becomes U+FFFD.
// Everything else stays as it is.
std::string SanitizedForLog(std::string_view text);

// A file's name as the log shows it, unambiguous and valid UTF-8: a control character becomes
// an escape (\t, \n, \r; \x1b for the others of U+0000 to U+001F and for U+007F; \u0085 for
// U+0080 to U+009F, and for the line and paragraph separators U+2028 and U+2029, which break a
// line in a log view), a byte that begins no UTF-8 character becomes \xff and the like, and a
// UTF-16 unit that paired with nothing (a Windows name) \ud800. Everything else stays as it is,
// "\" included, so that paths read as the system writes them.
std::string EscapedForLog(std::string_view text);

}  // namespace shotdater
