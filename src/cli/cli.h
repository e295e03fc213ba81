#pragma once
// The command-line face of the batch: treats its paths like one drop onto the window and prints
// the status log.

#include <ostream>
#include <string>
#include <vector>

namespace shotdater {

// Exit statuses of shotdater-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailures = 1;  // the log has at least one failure line
inline constexpr int kExitUsage = 2;

// Runs shotdater-cli with its arguments (without the program name); log lines go to out, one
// per line, messages to err. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shotdater
