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

// While it lives, a console shows the program's output as UTF-8, and afterwards in its own code
// page again: the console outlives the program. POSIX terminals take the bytes as they come.
class ConsoleOutputUtf8 {
 public:
  ConsoleOutputUtf8();
  ~ConsoleOutputUtf8();
  ConsoleOutputUtf8(const ConsoleOutputUtf8&) = delete;
  ConsoleOutputUtf8& operator=(const ConsoleOutputUtf8&) = delete;

 private:
  // The code page to give back; POSIX has none to keep.
  [[maybe_unused]] unsigned old_ = 0;
};

}  // namespace shotdater
