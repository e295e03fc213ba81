#pragma once
// Faults injected at the platform layer's system calls, so that tests can make a folder
// unreadable, a copy end early or a check fail as failing storage does, on both systems, without
// tracing the process. Each half's storage calls go through its table of system calls
// (linux/system_calls_linux.h, win32/system_calls_win32.h), which the tests fill with versions
// that ask the hook; a thread's start and the zone's load ask it where they are made. Without a
// hook nothing is injected and each such point costs a call and one atomic load.

#include <string_view>

namespace shotdater {

// Where a fault can be injected.
enum class FaultPoint {
  kExamine,      // a path's kind is examined (a dropped item, an earlier backup)
  kOpen,         // a photo has been opened for its treatment (a fault: it cannot be opened)
  kListOpen,     // a folder's listing is opened
  kListNext,     // the next entry of a folder's listing is read
  kSubOpen,      // a subfolder is about to be opened relative to its folder (what: its name)
  kCopyStep,     // a step of a backup copy moves bytes
  kUnnamed,      // an unnamed file is made (O_TMPFILE on Linux; any fault: the system makes none)
  kName,         // a whole new file gets a name (linked or renamed into place): what it is named
  kSetTimes,     // a file's times are set (a photo's, a backup's once it is named)
  kThreadStart,  // a worker thread is started (any fault: the system refuses it)
  kZoneLoad,     // the local time zone's data is read at start (any fault: it cannot be read)
};

// What the call at the point does instead of its work.
enum class Fault {
  kNone,         // its work, as usual
  kIoError,      // fails as with a failing disk (EIO, ERROR_IO_DEVICE)
  kInterrupted,  // is interrupted by a signal (EINTR), where the system has that
  kEndsEarly,    // a copy step finds the end of the file
  kIgnored,      // reports success and does nothing, as some FUSE drivers do with times
  kShifted,      // sets times kShiftSeconds later than asked, as fusefat does outside UTC
};

// How far a kShifted set moves a time: Tokyo's offset, as fusefat run there keeps it.
inline constexpr long kShiftSeconds = 9 * 3600;

// Called at each point with what is being touched (a path, or a name in its folder). Called
// from whatever thread makes the call.
using FaultHook = Fault (*)(FaultPoint point, std::string_view what);

// Installs a hook, or none (nullptr); returns the one before.
FaultHook SetFaultHook(FaultHook hook);
// The fault to inject at the point; kNone without a hook.
Fault InjectedFault(FaultPoint point, std::string_view what);

}  // namespace shotdater
