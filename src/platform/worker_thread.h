#pragma once
// Worker threads, started where a fault can be injected: the system refuses a thread (a process
// limit, no memory for its stack) as a failing disk refuses a read, and tests must reach that.

#include <functional>
#include <thread>

namespace shotdater {

// Starts a thread that runs work. Throws std::system_error, as std::thread does, when the
// system refuses one.
std::thread StartThread(std::function<void()> work);

}  // namespace shotdater
