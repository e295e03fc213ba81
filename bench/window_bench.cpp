// Times one drop of many small JPEGs onto the real Linux window (Qt, offscreen unless told
// otherwise), backups off, against the same batch hosted by a window that shows nothing.
// The window's extra cost is its log, its repaints and its pending events after each file.
//
//   shotdater-window-bench [--files N] [--runs R]

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWindow>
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

#include "app/qt/form_main.h"
#include "batch/batch.h"
#include "bench_support.h"
#include "qt_drop.h"

namespace {

namespace fs = std::filesystem;

using shotdater::bench::MakePhotos;
using shotdater::bench::Median;
using shotdater::bench::NullHost;
using shotdater::bench::Seconds;

// Drops the folder as a file manager does and waits until the window shows the batch's last
// line: the batch runs from the event queue once the drop has been answered; then the last
// repaint is drawn.
void DropOntoWindow(shotdater::TformMain& form, const fs::path& folder) {
  shotdater::bench::SendDrop(form, folder);
  QApplication::processEvents();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto [files, runs] = shotdater::bench::ParseOptions(argc, argv);
  char base[] = "/tmp/shotdater-window-bench-XXXXXX";
  if (!mkdtemp(base)) return 1;
  const fs::path root = base;
  const fs::path photos = root / "photos";
  MakePhotos(photos, files);
  // The window's settings go to the temporary folder too.
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

  QApplication application(argc, argv);
  shotdater::TformMain form;
  form.checkBackup->setChecked(false);
  form.show();
  QApplication::processEvents();

  NullHost host;
  shotdater::Batch batch(host);
  batch.WMDropFiles({photos.string()});  // warms the file system's caches
  std::vector<double> core, window;
  int lines = 0;
  for (int run = 0; run < runs; ++run) {
    core.push_back(Seconds([&] { batch.WMDropFiles({photos.string()}); }));
    window.push_back(Seconds([&] { DropOntoWindow(form, photos); }));
    lines = int(form.status->LineCount());
  }

  const double c = Median(core);
  const double w = Median(window);
  std::printf("files: %d, runs: %d (medians), backups off, platform %s\n", files, runs,
              qPrintable(QGuiApplication::platformName()));
  std::printf("core batch, null host : %8.3f s  %6.2f us/file\n", c, c / files * 1e6);
  std::printf("drop onto the window  : %8.3f s  %6.2f us/file  %5.2fx the core batch\n", w,
              w / files * 1e6, w / c);
  std::printf("log lines in the window after a drop: %d\n", lines);
  fs::remove_all(root);
  return 0;
}
