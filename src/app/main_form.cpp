#include "app/main_form.h"

#include "app/run_guarded.h"
#include "app/settings.h"
#include "platform/stop.h"

namespace shotdater {

MainForm::MainForm(std::string settingsPath, LogView::Clock clock)
    : settingsPath_(std::move(settingsPath)), batch_(*this), log_(*this, std::move(clock)) {}

void MainForm::FormCreate() {
  SetCaption(kMainCaption);
  ClearLog();
  languageSetting_ = ApplySettings(*this, settingsPath_);
  AcceptDrops();
}

void MainForm::DropFiles(const std::vector<std::string>& paths) {
  try {
    batch_.WMDropFiles(paths);
  } catch (...) {
    ShowError(ErrorBoxText());
  }
  // A drop held while a batch runs comes back here before the batch is over.
  if (batch_.IsRunning()) return;
  log_.Flush();
  if (endAfterBatch_ || StopRequested()) {
    endAfterBatch_ = false;
    EndProgram();
  }
}

bool MainForm::FormClose() {
  try {
    SaveSettings(*this, settingsPath_, languageSetting_);
  } catch (...) {
    ShowError(ErrorBoxText());
    return false;
  }
  if (batch_.IsRunning()) {
    // The batch goes on to its end, since it never looks at a close; then the program ends.
    endAfterBatch_ = true;
    return false;
  }
  return true;
}

void MainForm::StopRequest() {
  if (batch_.IsRunning()) {
    endAfterBatch_ = true;
    return;
  }
  EndProgram();
}

bool MainForm::IsChecked(Option option) const {
  return Checked(ControlOf(option));
}

void MainForm::SetBusy(bool busy) {
  if (busy) {
    cursorBeforeBusy_ = cursor_;
    SetScreenCursor(crHourGlass);
  }
  for (Control control : kBusyControls) SetEnabled(control, !busy);
  if (!busy) SetScreenCursor(cursorBeforeBusy_);
}

void MainForm::SetScreenCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ShowCursor(cursor);
}

void MainForm::ClearLog() {
  log_.Clear();
}

void MainForm::AppendLine(LineKind, const std::string& line) {
  log_.Append(line);
}

void MainForm::Repaint() {
  log_.Refresh();
}

}  // namespace shotdater
