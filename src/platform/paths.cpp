// Path texts, split byte by byte at the platform's delimiters.

#include "platform/paths.h"

namespace shotdater {

namespace {

// Where the name part of a path begins: after its last delimiter.
std::size_t NameStart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathDelimiter(path[i - 1])) return i;
  }
  return 0;
}

// Where the extension begins: the last "." of the name part, or the end when there is none.
std::size_t ExtStart(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < NameStart(path)) return path.size();
  return dot;
}

}  // namespace

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string ExtractFileExt(std::string_view path) {
  return std::string(FileExtOf(path));
}

std::string_view FileExtOf(std::string_view path) {
  return path.substr(ExtStart(path));
}

std::string RemoveFileExt(std::string_view path) {
  return std::string(path.substr(0, ExtStart(path)));
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  if (result.empty() || (result.back() != PathDelimiter() && result.back() != '/')) {
    result += PathDelimiter();
  }
  return result;
}

}  // namespace shotdater
