// Path delimiters on POSIX systems.

#include "platform/paths.h"

namespace shotdater {

bool IsPathDelimiter(char c) {
  return c == '/';
}

char PathDelimiter() {
  return '/';
}

}  // namespace shotdater
