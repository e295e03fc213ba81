#pragma once
// A MainForm that records what the create and close handlers do to the window.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"

namespace shotdater::test {

class FakeMainForm : public MainForm {
 public:
  FakeMainForm() {
    for (Option o : {Option::kSubDir, Option::kJpg, Option::kCr2, Option::kBackup})
      checked[o] = false;
  }

  std::map<Option, bool> checked;
  int left = 0;
  int top = 0;
  std::vector<std::string> log{"status"};
  // Every call that changes the window, in order: "caption <text>", "clear", "left <n>",
  // "top <n>", "check <option> <0|1>", "accept drops".
  std::vector<std::string> calls;
  // Runs when the close handler asks for an option box, to change the world part way through.
  std::function<void(Option)> onAskChecked;

  void SetCaption(const std::string& caption) override { calls.push_back("caption " + caption); }
  int Left() const override { return left; }
  int Top() const override { return top; }
  void SetLeft(int value) override {
    left = value;
    calls.push_back("left " + std::to_string(value));
  }
  void SetTop(int value) override {
    top = value;
    calls.push_back("top " + std::to_string(value));
  }
  void SetChecked(Option option, bool on) override {
    checked[option] = on;
    calls.push_back("check " + std::to_string(static_cast<int>(option)) + (on ? " 1" : " 0"));
  }
  void AcceptDrops() override { calls.push_back("accept drops"); }

  bool IsChecked(Option option) const override {
    if (onAskChecked) onAskChecked(option);
    return checked.at(option);
  }
  void SetControlEnabled(BusyControl, bool) override {}
  TCursor ScreenCursor() const override { return crDefault; }
  void SetScreenCursor(TCursor) override {}
  void ClearLog() override {
    log.clear();
    calls.push_back("clear");
  }
  void AppendLine(LineKind, const std::string& line) override { log.push_back(line); }
  void Repaint() override {}
  void ProcessMessages() override {}
  void ShowWarning(const std::string&, const std::string&) override {}
};

}  // namespace shotdater::test
