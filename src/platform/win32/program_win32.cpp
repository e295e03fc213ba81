/*
 * Hands the program its arguments and its own path as UTF-8, and keeps the console on UTF-8 while
 * a ConsoleOutput lives.
 */
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/program.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

// The parameters go unused: a narrow argv comes in the ANSI code page, which cannot hold every
// name.
std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(win32::ToUtf8(argv[i]));
  LocalFree(argv);
  return args;
}

std::string ProgramPath() {
  // The buffer grows until the name fits, since a path may be longer than the classic 260
  // characters.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A cut-off name returns the full buffer size, so 260 from a 260-unit buffer means another
    // round with 520.
    if (length < buffer.size()) {
      buffer.resize(length);
      return win32::ToUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

ConsoleOutput::ConsoleOutput() : old_(GetConsoleOutputCP()) {
  SetConsoleOutputCP(CP_UTF8);
}

ConsoleOutput::~ConsoleOutput() {
  if (old_ != 0) SetConsoleOutputCP(old_);
}

}  // namespace shotdater
