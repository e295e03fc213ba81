#pragma once
// The main window as both windows share it: what create, a drop, a close and a request to stop
// do; the option boxes and the busy state; the log view. A face derives from it and translates
// each of the primitives below into its toolkit's calls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/design.h"
#include "app/log_view.h"
#include "app/window_position.h"
#include "base/language.h"
#include "batch/batch.h"
#include "batch/host.h"

namespace shotdater {

// Screen cursors, as the window framework numbers them.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHourGlass = -11;

class MainForm : public Host, public LogFace {
 public:
  explicit MainForm(std::string settingsPath,
                    LogView::Clock clock = &std::chrono::steady_clock::now);

  // Sets the caption, empties the log, applies the settings file, registers the drop target.
  void FormCreate();
  // One drop: the batch, with an exception that leaves it shown in the error box. When the
  // batch is over, its final state shows, and the program ends if a close or a request to stop
  // came meanwhile.
  void DropFiles(const std::vector<std::string>& paths);
  // Any close request: writes the settings at once. True when the window is to go now. A
  // refused write shows the error box and keeps the window open (a later close tries again);
  // during a batch the window stays until the batch is over, and then the program ends.
  bool FormClose();
  // The system asks the program to end (a signal, the end of the session): nothing is written;
  // the program ends now, or once the running batch has stopped at its next safe point.
  void StopRequest();
  // The exit button: during a batch it is the Stop button and stops the batch after the photos
  // in hand; else it closes the window (true: the face asks for the close).
  bool btnExitClick();
  // The log's menu and Ctrl+S: asks where, then writes the whole log there as UTF-8 text.
  void SaveLogClick();
  // The movie header time setting, which no box shows: kept from the settings file to the batch
  // and written back.
  void SetMovieHeaderTime(MovieHeaderTime headerTime) { batch_.SetMovieHeaderTime(headerTime); }
  MovieHeaderTime HeaderTimeOfMovies() const { return batch_.HeaderTimeOfMovies(); }

  // Host: what the batch asks of the window, in terms of the primitives.
  bool IsChecked(Option option) const override;
  // The busy controls disabled and the hourglass shown; then both as they were.
  void SetBusy(bool busy) override;
  void ClearLog() override;
  void AppendLine(LineKind kind, const std::string& line) override;
  void Repaint() override;

  // The face's primitives.
  virtual void SetCaption(const std::string& caption) = 0;
  // The outer frame's top-left, in screen pixels (see window_position.h).
  virtual ScreenPoint FramePosition() const = 0;
  // Puts the frame at each saved axis; the others stay where the system places the window.
  virtual void RestorePosition(const SavedPosition& saved) = 0;
  virtual bool Checked(Control box) const = 0;
  virtual void SetChecked(Control box, bool checked) = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  // Shows the cursor over all of the program's windows.
  virtual void ShowCursor(TCursor cursor) = 0;
  // The cursor shown over all of the program's windows.
  TCursor ScreenCursor() const { return cursor_; }
  // Registers the window as a target for dropped files.
  virtual void AcceptDrops() = 0;
  // The error box, owned by the window: the message, the caption kApplicationTitle, an error
  // icon and OK.
  virtual void ShowError(const std::string& message) = 0;
  // The window goes and the program ends, writing nothing.
  virtual void EndProgram() = 0;
  // A button's caption.
  virtual void SetText(Control control, const std::string& text) = 0;
  // The taskbar's sign of work under way, where the system has one (Windows); the caption
  // counts the photos in either face.
  virtual void ShowBusyOnTaskbar(bool) {}
  // Asks the user where to save the log (the box titled kSaveLogTitle); nothing when they do
  // not say.
  virtual std::optional<std::string> AskSaveLogPath() = 0;
  // The whole log as the window shows it, lines ended as the system's text files end them.
  virtual std::string LogText() const = 0;

 private:
  std::string settingsPath_;
  // The language the settings file fixed when it was read, written back with the settings.
  std::optional<Language> languageSetting_;
  Batch batch_;
  LogView log_;
  void ShowProgress();
  void SetScreenCursor(TCursor cursor);

  TCursor cursor_ = crDefault;
  TCursor cursorBeforeBusy_ = crDefault;
  bool endAfterBatch_ = false;
  LogView::Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> lastProgress_;
};

}  // namespace shotdater
