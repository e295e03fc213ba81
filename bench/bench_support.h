#pragma once
// What both benchmarks share: a window that shows nothing, and a folder of small JPEGs.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/host.h"
#include "support/photo_fixtures.h"

namespace shotdater::bench {

// A window that shows nothing: the batch's own cost alone.
class NullHost : public Host {
 public:
  bool backup = false;
  long lines = 0;
  bool IsChecked(Option option) const override { return option != Option::kBackup || backup; }
  void SetControlEnabled(BusyControl, bool) override {}
  TCursor ScreenCursor() const override { return crDefault; }
  void SetScreenCursor(TCursor) override {}
  void ClearLog() override {}
  void AppendLine(const std::string&) override { ++lines; }
  void Repaint() override {}
  void ProcessMessages() override {}
  void ShowWarning(const std::string&, const std::string&) override {}
};

// IMG_00000.JPG ... with dates spread over a year.
inline void MakePhotos(const std::filesystem::path& folder, int count) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
    char date[32];
    std::snprintf(date, sizeof date, "2008:%02d:%02d %02d:%02d:%02d", 1 + i % 12, 1 + i % 28,
                  i % 24, i % 60, (i * 7) % 60);
    const auto bytes = test::MakeJpeg(date);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
}

}  // namespace shotdater::bench
