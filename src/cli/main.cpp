#include <csignal>
#include <iostream>

#include "app/startup.h"
#include "cli.h"
#include "platform/stop.h"

namespace {

void OnStopSignal(int signal) {
  shotdater::RequestStop(signal);
}

// Ctrl-C, kill and a closed terminal stop the batch at its next safe point rather than in the
// middle of a backup. A signal that was ignored when the program started (nohup, a background
// job) stays ignored, as its starter meant. A closed pipe on the log is a write error, reported
// once the batch is done, not the end of the program.
void HandleSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  HandleSignals();
  // Dates in the log follow the user's settings, as in the window.
  shotdater::StartUp();
  std::ios::sync_with_stdio(false);
  return shotdater::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
