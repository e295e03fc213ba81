#pragma once
// What both benchmarks share: a window that shows nothing, and a folder of small JPEGs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/host.h"
#include "support/photo_fixtures.h"

namespace shotdater::bench {

// A window that shows nothing: the batch's own cost alone.
class NullHost : public Host {
 public:
  bool backup = false;
  long lines = 0;
  bool IsChecked(Option option) const override { return option != Option::kBackup || backup; }
  void AppendLine(LineKind, const std::string&) override { ++lines; }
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

// The options both benchmarks take: --files N (default 10,000) and --runs R (default 5).
struct Options {
  int files = 10000;
  int runs = 5;
};

inline Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--files") == 0) options.files = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) options.runs = std::atoi(argv[i + 1]);
  }
  return options;
}

inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace shotdater::bench
