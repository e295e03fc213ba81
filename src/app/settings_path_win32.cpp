// The settings file on Windows: beside the executable, its name with ".ini" for its extension.

#include <windows.h>

#include <string>

#include "app/settings.h"
#include "platform/paths.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

std::string SettingsPath() {
  // The executable's path whole: the buffer grows until the name fits, since a path may be
  // longer than the classic 260 characters.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return "Shotdater.ini";
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  return RemoveFileExt(win32::ToUtf8(buffer)) + ".ini";
}

}  // namespace shotdater
