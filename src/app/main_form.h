#pragma once
// What the main window does on create and on close, shared by the Qt and the Win32 windows.

#include <string>

#include "batch/host.h"

namespace shotdater {

inline constexpr char kApplicationTitle[] = "Shotdater";
inline constexpr char kMainCaption[] = "Shotdater for EOS Utility Version0.50";

// The main window as the shared logic sees it: the batch's Host plus what create and close need.
class MainForm : public Host {
 public:
  virtual void SetCaption(const std::string& caption) = 0;
  // Left and top edges of the whole window (its frame) in screen pixels.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual void SetLeft(int left) = 0;
  virtual void SetTop(int top) = 0;
  virtual void SetChecked(Option option, bool checked) = 0;
  // Registers the window as a target for dropped files.
  virtual void AcceptDrops() = 0;
};

// Sets the caption, empties the log, applies the settings file, registers the drop target.
void FormCreate(MainForm& form, const std::string& settingsPath);
// Writes the settings file. Throws EIniFileException when a write is refused; the window stays.
void FormClose(const MainForm& form, const std::string& settingsPath);

// Where the settings live: beside the executable on Windows (its name with ".ini"),
// $XDG_CONFIG_HOME/<name>.ini on Linux. Implemented per platform.
std::string SettingsPath();

}  // namespace shotdater
