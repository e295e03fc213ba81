// One drop onto the real Linux window, as a whole program for bench/window-drop.sh to time
// against shotdater-cli: the window is shown, the folder dropped as a file manager drops it, and
// a close follows once the batch is over and its last line has been painted. Qt draws offscreen
// unless QT_QPA_PLATFORM says otherwise.
//
//   shotdater-window-drop [--no-backup] [--samples] FOLDER
//   shotdater-window-drop --make N FOLDER     writes N photos first (IMG_00000.JPG ...)
//
// --samples prints, every 50 ms of the batch, the seconds since the drop and the
// lines in the log.

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/qt/form_main.h"
#include "bench_support.h"
#include "qt_drop.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
    shotdater::bench::MakePhotos(argv[3], std::atoi(argv[2]));
    return 0;
  }
  bool backup = true;
  bool sampling = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-backup") == 0) {
      backup = false;
    } else if (std::strcmp(argv[i], "--samples") == 0) {
      sampling = true;
    } else {
      folder = argv[i];
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: shotdater-window-drop [--no-backup] [--samples] FOLDER\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char config[] = "/tmp/shotdater-window-drop-XXXXXX";
  if (!mkdtemp(config)) return 1;
  setenv("XDG_CONFIG_HOME", config, 1);

  QApplication application(argc, argv);
  int status = 0;
  {
    shotdater::TformMain form;
    form.checkBackup->setChecked(backup);
    form.show();
    QApplication::processEvents();

    const auto dropTime = std::chrono::steady_clock::now();
    const auto seconds = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - dropTime).count();
    };
    std::vector<std::pair<double, int>> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { samples.emplace_back(seconds(), int(form.status->LineCount())); });
    if (sampling) sampler.start(50);
    shotdater::bench::SendDrop(form, fs::absolute(folder));
    // The close once the batch is over and its summary shown (a close during the batch would
    // stop it).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      // The boxes come back when the batch is over.
      if (form.checkJPG->isEnabled() && form.status->LineCount() > 0) form.close();
    });
    closer.start(10);
    status = QApplication::exec();
    const double total = seconds();
    for (const auto& [at, lines] : samples) std::printf("%.3f %d\n", at, lines);
    std::fprintf(stderr, "drop to end: %.3f s, %d lines\n", total, int(form.status->LineCount()));
  }
  fs::remove_all(config);
  return status;
}
