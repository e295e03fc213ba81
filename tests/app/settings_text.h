#pragma once
// Settings files as text, for comparing what the program wrote (test::ReadText reads them).

#include <string>

#include "support/temp_folder.h"

namespace shotdater::test {

// A new file gets the system's line ends: CR LF on Windows.
inline std::string NewFileText(std::string text) {
#ifdef _WIN32
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) {
    text.insert(i, 1, '\r');
  }
#endif
  return text;
}

}  // namespace shotdater::test
