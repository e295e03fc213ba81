#pragma once
// What the batch needs from the window (or the command line) that hosts it.

#include <cstdint>
#include <string>

#include "exifdate/kinds.h"
#include "platform/log.h"

namespace shotdater {

// The five controls that the busy state disables, in the order in which they are switched.
enum class BusyControl { kExit, kSubDir, kJpg, kRaw, kBackup };

// Screen cursors, as the window framework numbers them.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHourGlass = -11;

class Host : public LineSink {
 public:
  // The state of an option box at the moment of asking; never cached by the batch.
  virtual bool IsChecked(Option option) const = 0;
  virtual void SetControlEnabled(BusyControl control, bool enabled) = 0;
  // The cursor shown over all of the program's windows.
  virtual TCursor ScreenCursor() const = 0;
  virtual void SetScreenCursor(TCursor cursor) = 0;
  // Empties the status log.
  virtual void ClearLog() = 0;
  // Repaints the window at once (a host may merge repaints that come faster than the eye).
  virtual void Repaint() = 0;
  // Runs every pending window message and returns; never waits.
  virtual void ProcessMessages() = 0;
  // Shows the warning box (error icon, one OK button), modal to the window, and returns when
  // it is closed.
  virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;
};

}  // namespace shotdater
