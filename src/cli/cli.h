#pragma once
// The command-line face of the batch: treats its paths like one drop onto the window and prints
// the status log.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/language.h"

namespace shotdater {

// Exit statuses of shotdater-cli.
inline constexpr int kExitOk = 0;
// The log has at least one failure line, or a path given does not exist.
inline constexpr int kExitFailures = 1;
inline constexpr int kExitUsage = 2;
// A batch stopped by a signal exits with kExitSignal plus the signal's number.
inline constexpr int kExitSignal = 128;

// Runs shotdater-cli with its arguments (without the program name); log lines go to out, one
// per line, messages to err. Returns the exit status. A log that out cannot take does not stop
// the batch: it runs to its end, one message goes to err and the status is kExitFailures. A stop
// requested meanwhile (a signal) ends the batch at its next safe point with kExitSignal plus the
// stop's reason.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The language of shotdater-cli's texts for its arguments: the last valid "--lang ja|en" before
// "--", else the system's. The main chooses it before StartUpCli, whose message it is in too;
// RunCli applies "--lang" again and rejects a name it does not know.
Language CliLanguage(const std::vector<std::string>& args);

// StartUp for a console program: kExitOk, or, when start-up fails (a time zone without its
// data), kExitUsage after one message on err.
int StartUpCli(std::ostream& err);

// shotdater-cli's whole run from main's arguments, inside GuardedCli: the language, StartUpCli,
// RunCli; both streams flushed before it returns.
int CliMain(int argc, char** argv, std::ostream& out, std::ostream& err);
// run's status; or, when an exception leaves it (one not of the program's own too: no memory, a
// programming error, a worker's error), kExitUsage after one line on err that names it.
int GuardedCli(const std::function<int()>& run, std::ostream& err);

}  // namespace shotdater
