#pragma once
// Whole small text files (the settings file). Paths are UTF-8.

#include <string>

namespace shotdater {

// The line end of the text files the system's own programs write: "\r\n" on Windows, "\n" on
// Linux. Defined per platform.
extern const char kSystemLineEnd[];

// Reads a whole file; false when it cannot be read (missing, a folder, no permission).
bool ReadWholeFile(const std::string& path, std::string& contents);

// Replaces a file's contents, creating it when missing. The old contents stay whole when the
// write fails part way (written beside it, then renamed over it). Fails, returning false, when
// the folder or an existing file is read-only (also when the program runs as root).
bool WriteWholeFile(const std::string& path, const std::string& contents);

// Creates a folder and any missing parents; true when it exists afterwards. (On Linux the
// settings folder lies under the user's configuration folder, which may not be there yet.)
bool ForceDirectories(const std::string& path);

}  // namespace shotdater
