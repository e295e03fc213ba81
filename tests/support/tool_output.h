#pragma once
// The tools of the field (exiftool, ffmpeg) run from a test on Linux: what they print, and
// whether they are there.

#ifndef _WIN32
#include <cstdio>
#include <string>

namespace shotdater::test {

// What the command writes to standard output; empty when it cannot be run.
inline std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

inline bool Installed(const char* tool) {
  return !Output(std::string("command -v ") + tool).empty();
}

}  // namespace shotdater::test
#endif
