// shotdater-cli on Windows. The arguments are taken as the system holds them, in UTF-16, so
// that every path arrives whole (the 8-bit arguments would carry them in the user's code page,
// which cannot hold every name); the log goes out in UTF-8, the program's own encoding.

#include <windows.h>

#include <shellapi.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/stop_signals.h"
#include "platform/win32/wide_string.h"

namespace {

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(shotdater::win32::ToUtf8(argv[i]));
  LocalFree(argv);
  return args;
}

// A console shows the output in UTF-8 while the program runs, and in its own code page again
// afterwards: the console outlives the program.
class ConsoleOutputUtf8 {
 public:
  ConsoleOutputUtf8() : old_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
  ~ConsoleOutputUtf8() {
    if (old_ != 0) SetConsoleOutputCP(old_);
  }
  ConsoleOutputUtf8(const ConsoleOutputUtf8&) = delete;
  ConsoleOutputUtf8& operator=(const ConsoleOutputUtf8&) = delete;

 private:
  UINT old_;
};

}  // namespace

int main() {
  // Ctrl-C and Ctrl-Break stop the batch at its next safe point rather than in the middle of a
  // backup.
  shotdater::CatchStopSignals();
  // Dates in the log follow the user's settings, as in the window.
  if (const int status = shotdater::StartUpCli(std::cerr); status != shotdater::kExitOk) {
    return status;
  }
  const ConsoleOutputUtf8 utf8;
  std::ios::sync_with_stdio(false);
  const int status = shotdater::RunCli(Arguments(), std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
