// shotdater-cli. The arguments are taken as the system holds them (on Windows in UTF-16, so that
// every path arrives whole); the log goes out in UTF-8, the program's own encoding.

#include <iostream>

#include "cli/cli.h"
#include "platform/program.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  // Ctrl-C, kill and a closed terminal (Ctrl-Break on Windows) stop the batch at its next safe
  // point rather than in the middle of a backup.
  shotdater::CatchStopSignals();
  const shotdater::ConsoleOutput console;
  std::ios::sync_with_stdio(false);
  return shotdater::CliMain(argc, argv, std::cout, std::cerr);
}
