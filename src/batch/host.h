#pragma once
// What the batch needs from the window (or the command line) that hosts it.

#include <string>

#include "base/texts.h"
#include "exifdate/kinds.h"

namespace shotdater {

class Host : public LineSink {
 public:
  // The state of an option box at the moment of asking; never cached by the batch.
  virtual bool IsChecked(Option option) const = 0;
  // Shows the warning box (error icon, one OK button), modal to the window, and returns when
  // it is closed.
  virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;

  // What only a window does; a host without one leaves these as they are.
  // Busy from the start of a drop's batch to its end: the window switches its own controls and
  // cursor, and puts back on false what it had before.
  virtual void SetBusy(bool /*busy*/) {}
  // Empties the status log.
  virtual void ClearLog() {}
  // Repaints the window at once (a host may merge repaints that come faster than the eye).
  virtual void Repaint() {}
  // Runs every pending window message and returns; never waits.
  virtual void ProcessMessages() {}
};

}  // namespace shotdater
