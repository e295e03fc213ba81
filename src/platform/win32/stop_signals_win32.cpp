#include <array>
#include <atomic>
#include <csignal>

#include "base/stop.h"
#include "platform/stop_signals.h"

namespace shotdater {

namespace {

constexpr std::array kSignals = {SIGINT, SIGBREAK};
std::atomic<StopWake> wakeOnStop{nullptr};

// The C run-time calls the handler on a thread of its own and forgets it each time.
extern "C" void OnStopSignal(int signal) {
  RequestStop(signal);
  if (const StopWake wake = wakeOnStop.load()) wake();
  std::signal(signal, OnStopSignal);
}

}  // namespace

void CatchStopSignals(StopWake wake) {
  wakeOnStop.store(wake);
  for (const int signal : kSignals) std::signal(signal, OnStopSignal);
}

void ReleaseStopSignals() {
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  wakeOnStop.store(nullptr);
}

}  // namespace shotdater
