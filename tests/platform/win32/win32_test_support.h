#pragma once
// Win32 helpers for the Windows tests, apart from the code under test: file attributes straight
// from the system.

#include <windows.h>

#include <string>

#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater::test {

inline DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(SystemPath(path).c_str());
}

inline bool AddAttributes(const std::string& path, DWORD attributes) {
  const DWORD old = AttributesOf(path);
  return old != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(SystemPath(path).c_str(), old | attributes) != 0;
}

}  // namespace shotdater::test
