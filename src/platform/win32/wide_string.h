#pragma once
// The one place where the program's UTF-8 texts meet the UTF-16 of the wide Win32 functions.

#include <string>
#include <string_view>

namespace shotdater::win32 {

// UTF-16 of a UTF-8 text; false for bytes that are no UTF-8 and for a zero byte inside the
// text, which the system would take for the end of a name and so reach some other file. A
// surrogate kept as its own code (what ToUtf8 makes of one that pairs with nothing) is that unit.
bool ToWide(std::string_view utf8, std::wstring& wide);
// UTF-8 of a UTF-16 text (AppendUtf8OfUtf16): a name that holds a surrogate pairing with nothing
// comes back to the same name through ToWide.
std::string ToUtf8(std::wstring_view wide);

// The UTF-16 form of a path for the wide file functions; empty when the path is no UTF-8 text.
// A path too long for the system's classic limit of 260 characters is made absolute and given
// the "\\?\" prefix, so that deep folders work.
std::wstring WidePath(std::string_view utf8);
// The same for a path that is UTF-16 already, such as a name made beside another path.
std::wstring LongPath(std::wstring path);

}  // namespace shotdater::win32
