// Times one batch over many small JPEGs, backups off and on, against two references timed in the
// same run: the least work that can do the job (per file: open, one read of the header, close,
// one utimensat) and `jhead -ft` when it is installed. Also reports the peak memory after a
// batch over a tenth of the files and after the whole, to show that memory stays flat.
//
//   shotdater-bench [--files N] [--runs R]

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using shotdater::Batch;

using shotdater::bench::MakePhotos;
using shotdater::bench::Median;
using shotdater::bench::NullHost;
using shotdater::bench::Seconds;

// The least work that does the job: list the folder; per photo open it, read its header once,
// close it, take the date text at its fixed place and set the last-write time.
void LeastWork(const fs::path& folder) {
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
    char header[4096];
    const ssize_t got = read(fd, header, sizeof header);
    close(fd);
    if (got < 57) continue;
    std::tm tm{};
    std::sscanf(header + 38, "%4d:%2d:%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&tm), 0}};
    utimensat(dirfd(dir), entry->d_name, times, 0);
  }
  closedir(dir);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void RemoveBackups(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".bak") fs::remove(entry.path());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto [files, runs] = shotdater::bench::ParseOptions(argc, argv);
  char base[] = "/tmp/shotdater-bench-XXXXXX";
  if (!mkdtemp(base)) return 1;
  const fs::path root = base;
  const fs::path small = root / "small";
  const fs::path photos = root / "photos";
  MakePhotos(small, files / 10);
  MakePhotos(photos, files);

  NullHost host;
  Batch batch(host);
  const long startKiB = PeakKiB();
  batch.WMDropFiles({small.string()});
  const long smallKiB = PeakKiB();
  batch.WMDropFiles({photos.string()});
  const long wholeKiB = PeakKiB();

  const bool haveJhead = std::system("command -v jhead > /dev/null 2>&1") == 0;
  // printf is built into the shell, so the list of names is not bound by the argument limit.
  const std::string jheadCommand =
      "cd '" + photos.string() + "' && printf '%s\\0' *.JPG | xargs -0 jhead -q -ft > /dev/null";
  std::vector<double> batchOff, batchOn, least, jhead;
  for (int run = 0; run < runs; ++run) {
    host.backup = false;
    batchOff.push_back(Seconds([&] { batch.WMDropFiles({photos.string()}); }));
    host.backup = true;
    batchOn.push_back(Seconds([&] { batch.WMDropFiles({photos.string()}); }));
    RemoveBackups(photos);
    least.push_back(Seconds([&] { LeastWork(photos); }));
    if (haveJhead) jhead.push_back(Seconds([&] { (void)std::system(jheadCommand.c_str()); }));
  }

  const double off = Median(batchOff);
  const double on = Median(batchOn);
  const double floor = Median(least);
  std::printf("files: %d, runs: %d (medians)\n", files, runs);
  std::printf("batch, backups off : %8.3f s  %6.2f us/file  %5.2fx least work\n", off,
              off / files * 1e6, off / floor);
  std::printf("batch, backups on  : %8.3f s  %6.2f us/file  %5.2fx least work\n", on,
              on / files * 1e6, on / floor);
  std::printf("least work         : %8.3f s  %6.2f us/file\n", floor, floor / files * 1e6);
  if (haveJhead) {
    const double j = Median(jhead);
    std::printf("jhead -ft          : %8.3f s  %6.2f us/file  batch (backups off) is %.2fx jhead\n",
                j, j / files * 1e6, off / j);
  } else {
    std::printf("jhead -ft          : not installed\n");
  }
  std::printf("peak memory        : %ld KiB at start, %ld KiB after %d files, %ld KiB after %d\n",
              startKiB, smallKiB, files / 10, wholeKiB, files);
  fs::remove_all(root);
  return 0;
}
