#pragma once
// The running program as the system knows it: its arguments, its own file, its console. Texts
// are UTF-8.

#include <string>
#include <vector>

namespace shotdater {

// The arguments after the program's name. On Windows they are taken as the system holds them, in
// UTF-16, whatever argv says: the 8-bit arguments carry names in the user's code page, which
// cannot hold every name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The whole path of the program's own file, from the system rather than from argv[0] (which may
// be a bare name or a link's name); empty when the system does not tell it.
std::string ProgramPath();

// While it lives, the standard output serves a console program's log. On Windows a console
// shows it as UTF-8, and afterwards in its own code page again: the console outlives the
// program. POSIX terminals take the bytes as they come; there a closed pipe is a write error
// that the program reports, not its end (SIGPIPE ignored).
class ConsoleOutput {
 public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

 private:
  // The code page to give back; POSIX has none to keep.
  [[maybe_unused]] unsigned old_ = 0;
};

}  // namespace shotdater
