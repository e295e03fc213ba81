#pragma once
// Path texts: UTF-8 bytes. No trail byte of a multi-byte UTF-8 character equals a delimiter or
// ".", so scanning byte by byte is safe.

#include <string>
#include <string_view>

namespace shotdater {

// True for the platform's path delimiters: "/" on POSIX; "\", "/" and ":" on Windows.
bool IsPathDelimiter(char c);
// The delimiter appended to folder paths: "/" on POSIX, "\" on Windows.
char PathDelimiter();

// The text after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The text from the last "." of the name to its end, dot included; empty when the name has none.
std::string ExtractFileExt(std::string_view path);
// The same, as a part of the path given.
std::string_view FileExtOf(std::string_view path);
// The path without its extension.
std::string RemoveFileExt(std::string_view path);
// The path with a delimiter appended unless it already ends in one.
std::string IncludeTrailingPathDelimiter(std::string_view path);

}  // namespace shotdater
