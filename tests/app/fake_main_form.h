#pragma once
// A MainForm that records what the shared handlers do to the window, with a log box and a clock
// of the test's.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/fake_log_face.h"
#include "app/main_form.h"

namespace shotdater::test {

inline const char* ControlName(Control control) {
  switch (control) {
    case Control::kExit:
      return "exit";
    case Control::kStatus:
      return "status";
    case Control::kSubDir:
      return "sub";
    case Control::kRaw:
      return "cr2";
    case Control::kBackup:
      return "bkup";
    case Control::kJpg:
      return "jpg";
    case Control::kMovie:
      return "mov";
  }
  return "?";
}

// The clock is built before the window that reads it.
struct WithFakeClock {
  FakeClock clock;
};

class FakeMainForm : public WithFakeClock, public MainForm {
 public:
  explicit FakeMainForm(const std::string& settingsPath)
      : MainForm(settingsPath, clock.Function()) {}

  FakeLogFace logBox{clock};
  std::map<Control, bool> checked{{Control::kSubDir, false},
                                  {Control::kRaw, false},
                                  {Control::kBackup, false},
                                  {Control::kJpg, false},
                                  {Control::kMovie, false}};
  std::map<Control, bool> enabled;
  ScreenPoint frame;
  TCursor shownCursor = crDefault;
  // Every call that changes the window, in order: "caption <text>", "clear",
  // "position <x|-> <y|->", "check <box> <0|1>", "accept drops", "error <text>", "end".
  std::vector<std::string> calls;
  int processCount = 0;
  // Runs when the settings writer asks for an option box, to change the world part way through.
  std::function<void(Control)> onAskChecked;
  // Runs inside ProcessMessages, as the window's pending messages would.
  std::function<void()> onProcessMessages;

  void SetCaption(const std::string& caption) override { calls.push_back("caption " + caption); }
  ScreenPoint FramePosition() const override { return frame; }
  void RestorePosition(const SavedPosition& saved) override {
    const auto axis = [](const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; };
    calls.push_back("position " + axis(saved.left) + " " + axis(saved.top));
    frame = saved.Over(frame);
  }
  bool Checked(Control box) const override {
    if (onAskChecked) onAskChecked(box);
    return checked.at(box);
  }
  void SetChecked(Control box, bool on) override {
    checked[box] = on;
    calls.push_back(std::string("check ") + ControlName(box) + (on ? " 1" : " 0"));
  }
  void SetEnabled(Control control, bool on) override { enabled[control] = on; }
  void ShowCursor(TCursor cursor) override { shownCursor = cursor; }
  void AcceptDrops() override { calls.push_back("accept drops"); }
  void ShowError(const std::string& message) override { calls.push_back("error " + message); }
  void EndProgram() override { calls.push_back("end"); }
  void ProcessMessages() override {
    ++processCount;
    if (onProcessMessages) onProcessMessages();
  }
  void ShowWarning(const std::string& text, const std::string&) override {
    calls.push_back("warning " + text);
  }
  // The buttons' captions as last set.
  std::map<Control, std::string> texts;
  void SetText(Control control, const std::string& text) override { texts[control] = text; }
  // Where the user says to save the log; nothing: they cancel.
  std::optional<std::string> savePath;
  std::optional<std::string> AskSaveLogPath() override { return savePath; }
  std::string LogText() const override {
    std::string text;
    for (const std::string& line : logBox.text) text += line + "\n";
    return text;
  }

  void ClearLogText() override {
    logBox.ClearLogText();
    calls.push_back("clear");
  }
  void AppendLogText(const std::vector<std::string>& lines) override {
    logBox.AppendLogText(lines);
  }
  bool LogAtEnd() const override { return logBox.LogAtEnd(); }
  void ScrollLogToEnd() override { logBox.ScrollLogToEnd(); }
  void PaintNow() override { logBox.PaintNow(); }
};

}  // namespace shotdater::test
