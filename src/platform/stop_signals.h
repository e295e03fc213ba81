#pragma once
// The signals that end the program become a request to stop (platform/stop.h): SIGINT, SIGTERM
// and SIGHUP on POSIX systems, Ctrl-C and Ctrl-Break on Windows. A signal that was ignored when
// the program started (nohup, a background job) stays ignored, as its starter meant.
// Implemented per platform.

namespace shotdater {

// Called from the signal handler after the request is recorded, to wake whatever waits; it must
// do only what a signal handler may (write a byte to a pipe).
using StopWake = void (*)() noexcept;

void CatchStopSignals(StopWake wake = nullptr);
// Puts back what handled the signals before.
void ReleaseStopSignals();

}  // namespace shotdater
