#pragma once
// A Host that records what the batch asks of the window.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch/host.h"

namespace shotdater::test {

class RecordingHost : public Host {
 public:
  RecordingHost() {
    for (Option o : {Option::kSubDir, Option::kJpg, Option::kRaw, Option::kBackup, Option::kMovie})
      options[o] = true;
  }

  // The option boxes; tests change them, also in the middle of a batch.
  std::map<Option, bool> options;
  // The status log as the window would show it.
  std::vector<std::string> log;
  std::vector<LineKind> kinds;  // the kind of each line appended, across ClearLog
  // Every call other than AppendLine, in order: "enable 0 false", "cursor -11", "clear",
  // "repaint", "process", "warning <text>|<caption>".
  std::vector<std::string> events;
  std::map<BusyControl, bool> enabled;
  TCursor cursor = crDefault;
  // Runs inside ProcessMessages, as the window's pending messages would.
  std::function<void()> onProcessMessages;

  bool IsChecked(Option option) const override { return options.at(option); }
  void SetControlEnabled(BusyControl control, bool on) override {
    enabled[control] = on;
    events.push_back("enable " + std::to_string(static_cast<int>(control)) +
                     (on ? " true" : " false"));
  }
  TCursor ScreenCursor() const override { return cursor; }
  void SetScreenCursor(TCursor c) override {
    cursor = c;
    events.push_back("cursor " + std::to_string(c));
  }
  void ClearLog() override {
    log.clear();
    events.push_back("clear");
  }
  void AppendLine(LineKind kind, const std::string& line) override {
    log.push_back(line);
    kinds.push_back(kind);
  }
  void Repaint() override { events.push_back("repaint"); }
  void ProcessMessages() override {
    events.push_back("process");
    if (onProcessMessages) onProcessMessages();
  }
  void ShowWarning(const std::string& text, const std::string& caption) override {
    events.push_back("warning " + text + "|" + caption);
  }
};

// A LineSink that keeps the lines.
class RecordingLog : public LineSink {
 public:
  std::vector<std::string> lines;
  std::vector<LineKind> kinds;
  void AppendLine(LineKind kind, const std::string& line) override {
    lines.push_back(line);
    kinds.push_back(kind);
  }
};

}  // namespace shotdater::test
