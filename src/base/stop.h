#pragma once
// A request to stop at the next safe point: a signal ending the program, or the end of the
// user's session. Safe to call from a signal handler. Work that can take long (a backup copy,
// the batch between two files) looks at it and stops, leaving nothing half-written.

namespace shotdater {

// Records the request; reason is the signal's number, or 0 where there is none.
void RequestStop(int reason) noexcept;
bool StopRequested() noexcept;
// The reason of the first request, 0 when none came.
int StopReason() noexcept;
// Forgets a request (for tests).
void ClearStopRequest() noexcept;

// The user stops the running batch (the window's Stop, a close): it ends at its next safe
// point, after the photos in hand, and the program goes on. A stop requested for the program
// stops the batch too.
void RequestBatchStop() noexcept;
bool BatchStopRequested() noexcept;
// Forgets the user's stop: a new batch starts.
void ClearBatchStop() noexcept;

}  // namespace shotdater
