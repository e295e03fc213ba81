#pragma once
// The settings file: where it lives, and the window's position and options read from it and
// written to it.

#include <string>

namespace shotdater {

class MainForm;

// Applies the settings file to the window, in the order of reading: the position, then the
// options. A missing or unreadable file gives the defaults.
void ApplySettings(MainForm& form, const std::string& settingsPath);
// Writes the window's position and options, in the order of writing. Throws EIniFileException
// when a write is refused; the keys written before stay written.
void SaveSettings(const MainForm& form, const std::string& settingsPath);

// Where the settings live: beside the executable on Windows (its name with ".ini"),
// $XDG_CONFIG_HOME/<name>.ini on Linux. Implemented per platform.
std::string SettingsPath();

}  // namespace shotdater
