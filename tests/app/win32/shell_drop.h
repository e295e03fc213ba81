#pragma once
// A drop as the shell hands it to a window, for the window's tests and its benchmark.

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/wide_string.h"

namespace shotdater::test {

// A drop as the shell makes it: a DROPFILES block in global memory with the paths in UTF-16,
// each ended by a zero, the list by one more.
inline HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) {
    std::wstring wide;
    win32::ToWide(path, wide);
    list += wide + L'\0';
  }
  list += L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = {200, 150};
  drop->fWide = TRUE;
  std::copy(list.begin(), list.end(),
            reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES)));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

}  // namespace shotdater::test
