// Path delimiters on Windows.

#include "platform/paths.h"

namespace shotdater {

bool IsPathDelimiter(char c) {
  return c == '\\' || c == '/' || c == ':';
}

char PathDelimiter() {
  return '\\';
}

}  // namespace shotdater
