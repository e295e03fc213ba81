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

// Copies the file at source to path and writes the tags into the copy with exiftool, its other
// options (such as -m) before them; true when it wrote them.
inline bool TaggedCopy(const std::string& source, const std::string& path, const std::string& tags,
                       const std::string& options = "") {
  return Output("cp '" + source + "' '" + path + "' && exiftool " + options +
                " -q -overwrite_original " + tags + " '" + path + "' && echo written") ==
         "written\n";
}

}  // namespace shotdater::test
#endif
