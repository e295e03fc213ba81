/*
 * Supplies the command-line arguments after the first, the path of the running executable, and the
 * process's SIGPIPE setting.
 */
#include <unistd.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program.h"

namespace shotdater {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string ProgramPath() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a full buffer counts as failure: 4095 bytes
  // pass, 4096 give an empty string.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  // A program rebuilt or updated while it runs reads as "<path> (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  if (buffer.ends_with(kDeleted)) buffer.resize(buffer.size() - kDeleted.size());
  return buffer;
}

ConsoleOutput::ConsoleOutput() {
  // Holds for the whole process: writing to a closed pipe then fails with EPIPE instead of ending
  // it.
  std::signal(SIGPIPE, SIG_IGN);
}

ConsoleOutput::~ConsoleOutput() = default;

}  // namespace shotdater
