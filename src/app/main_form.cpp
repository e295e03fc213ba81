#include "app/main_form.h"

#include "app/run_guarded.h"
#include "app/settings.h"
#include "base/stop.h"
#include "platform/text_file.h"

namespace shotdater {

namespace {

// How often the caption tells how far a batch is: each change repaints the title bar.
constexpr std::chrono::milliseconds kProgressGap{100};

}  // namespace

MainForm::MainForm(std::string settingsPath, LogView::Clock clock)
    : settingsPath_(std::move(settingsPath)), batch_(*this), log_(*this, clock), clock_(clock) {}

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
  batch_.LogSummary(*this);
  log_.Flush();
  if (lastProgress_) {
    SetCaption(kMainCaption);
    lastProgress_.reset();
  }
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
    // The batch stops after the photos in hand, as by the Stop button; then the program ends.
    batch_.Stop();
    endAfterBatch_ = true;
    return false;
  }
  return true;
}

bool MainForm::btnExitClick() {
  if (!batch_.IsRunning()) return true;
  batch_.Stop();
  return false;
}

void MainForm::SaveLogClick() {
  log_.Flush();
  const std::optional<std::string> path = AskSaveLogPath();
  if (!path) return;
  if (!WriteWholeFile(*path, LogText())) {
    ShowError(MessageText(Message::kCannotWriteSettings, {*path}));
  }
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
  for (Control control : kBusyControls) {
    // The exit button stays usable during a batch, as its Stop button.
    if (control == Control::kExit) {
      SetText(Control::kExit, MessageText(busy ? Message::kCaptionStop : Message::kCaptionExit));
      continue;
    }
    SetEnabled(control, !busy);
  }
  ShowBusyOnTaskbar(busy);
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
  ShowProgress();
}

void MainForm::ShowProgress() {
  const auto now = clock_();
  if (lastProgress_ && now - *lastProgress_ < kProgressGap) return;
  lastProgress_ = now;
  SetCaption(
      MessageText(Message::kCaptionProgress, {kMainCaption, GroupedCount(batch_.PhotosDone())}));
}

}  // namespace shotdater
