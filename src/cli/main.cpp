#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/log.h"
#include "platform/program.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  // Ctrl-C, kill and a closed terminal stop the batch at its next safe point rather than in the
  // middle of a backup. A closed pipe on the log is a write error, reported once the batch is
  // done, not the end of the program.
  shotdater::CatchStopSignals();
  std::signal(SIGPIPE, SIG_IGN);
  // Every text in the user's language, or the one --lang names, from the first on.
  const std::vector<std::string> args = shotdater::ProgramArguments(argc, argv);
  shotdater::UseLanguage(shotdater::CliLanguage(args));
  // Dates in the log follow the user's settings, as in the window.
  if (const int status = shotdater::StartUpCli(std::cerr); status != shotdater::kExitOk) {
    return status;
  }
  std::ios::sync_with_stdio(false);
  return shotdater::RunCli(args, std::cout, std::cerr);
}
