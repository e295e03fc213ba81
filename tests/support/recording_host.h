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
  // Every call other than AppendLine, in order: "busy true", "busy false", "clear", "repaint",
  // "process", "warning <text>|<caption>".
  std::vector<std::string> events;
  bool busy = false;
  // Runs inside ProcessMessages, as the window's pending messages would.
  std::function<void()> onProcessMessages;

  bool IsChecked(Option option) const override { return options.at(option); }
  void SetBusy(bool on) override {
    busy = on;
    events.push_back(on ? "busy true" : "busy false");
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
