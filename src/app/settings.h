#pragma once
// The settings file: where it lives, the window's position and options read from it and
// written to it, and the language that it may fix.

#include <optional>
#include <string>

#include "base/language.h"

namespace shotdater {

class MainForm;

// Applies the settings file to the window, in the order of reading: the position, then the
// options. A missing or unreadable file gives the defaults. Returns the language the file fixes,
// which the program took at its start.
std::optional<Language> ApplySettings(MainForm& form, const std::string& settingsPath);
// Writes the window's position and options, in the order of writing, then the language the
// file fixed when it was read, if any: a file that did not fix one gains nothing. The file is
// read once and written once, whole. Throws EIniFileException when the write is refused; the
// file then stays as it was.
void SaveSettings(const MainForm& form, const std::string& settingsPath,
                  std::optional<Language> language);

// The language of a window program's texts: the one the settings file fixes with the key
// "lang" ("ja" or "en"), else the system's.
Language WindowLanguage(const std::string& settingsPath);

// Where the settings live: beside the executable on Windows (its name with ".ini"),
// $XDG_CONFIG_HOME/<name>.ini on Linux. Implemented per platform.
std::string SettingsPath();

}  // namespace shotdater
