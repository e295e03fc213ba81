/*
 * Turns SIGINT, SIGTERM and SIGHUP into a stop request plus an optional wake call, between
 * CatchStopSignals and ReleaseStopSignals. The handler takes the wake function from an atomic,
 * which is set before the handlers go in and cleared after they are taken out.
 */
#include "platform/stop_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "base/stop.h"

namespace shotdater {

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> caught{};
std::atomic<StopWake> wakeOnStop{nullptr};

extern "C" void OnStopSignal(int signal) {
  // The interrupted code may be about to read errno, which the calls below can change.
  const int savedErrno = errno;
  RequestStop(signal);
  if (const StopWake wake = wakeOnStop.load()) wake();
  errno = savedErrno;
}

}  // namespace

void CatchStopSignals(StopWake wake) {
  wakeOnStop.store(wake);
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    // A signal ignored at the start, as SIGHUP is under nohup, stays ignored and is not marked
    // caught, so release leaves it alone.
    caught[i] = ::sigaction(kSignals[i], nullptr, &previous[i]) == 0 &&
                previous[i].sa_handler != SIG_IGN &&
                ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void ReleaseStopSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (caught[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
    caught[i] = false;
  }
  wakeOnStop.store(nullptr);
}

}  // namespace shotdater
