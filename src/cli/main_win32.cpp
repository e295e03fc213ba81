// shotdater-cli on Windows. The arguments are taken as the system holds them, in UTF-16, so
// that every path arrives whole (the 8-bit arguments would carry them in the user's code page,
// which cannot hold every name); the log goes out in UTF-8, the program's own encoding.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/log.h"
#include "platform/program.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  // Ctrl-C and Ctrl-Break stop the batch at its next safe point rather than in the middle of a
  // backup.
  shotdater::CatchStopSignals();
  // Every text in the user's language, or the one --lang names, from the first on.
  const std::vector<std::string> args = shotdater::ProgramArguments(argc, argv);
  shotdater::UseLanguage(shotdater::CliLanguage(args));
  // Dates in the log follow the user's settings, as in the window.
  if (const int status = shotdater::StartUpCli(std::cerr); status != shotdater::kExitOk) {
    return status;
  }
  const shotdater::ConsoleOutputUtf8 utf8;
  std::ios::sync_with_stdio(false);
  const int status = shotdater::RunCli(args, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
