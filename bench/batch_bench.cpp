// Times Shotdater over many small JPEGs against the least work that can do the same job, in the
// same run:
// - shotdater-cli end to end (a process of its own, as a user runs it), backups off and on,
//   against least-work programs run the same way (this executable with --least-work or
//   --least-backup), and optionally an older shotdater-cli (--old-cli PATH) against the same;
// - the system calls that shotdater-cli makes per photo (strace -c -f, when installed);
// - the batch inside this process, backups off and on, and `jhead -ft` when it is installed;
// - the peak memory after a batch over a tenth of the files and after the whole, to show that
//   memory stays flat.
//
//   shotdater-bench [--files N] [--runs R] [--old-cli PATH]

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using shotdater::Batch;

using shotdater::bench::MakePhotos;
using shotdater::bench::Median;
using shotdater::bench::NullHost;
using shotdater::bench::Seconds;

// The date text's place in the bench's photos, and its length.
constexpr int kDateOffset = 38;
constexpr int kDateLength = 19;

// The new time of a photo from its header, as the least work reads it.
time_t DateOf(const char* header) {
  std::tm tm{};
  std::sscanf(header + kDateOffset, "%4d:%2d:%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
              &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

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
    if (got < kDateOffset + kDateLength) continue;
    const timespec times[2] = {{0, UTIME_OMIT}, {DateOf(header), 0}};
    utimensat(dirfd(dir), entry->d_name, times, 0);
  }
  closedir(dir);
}

// The least work with a backup: as above, and before the time is set, a copy of the photo
// with its times, written beside it under a temporary name and renamed into place.
void LeastBackup(const fs::path& folder) {
  DIR* dir = opendir(folder.c_str());
  const int at = dirfd(dir);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.ends_with(".JPG")) names.push_back(name);
  }
  for (const std::string& name : names) {
    const int fd = openat(at, name.c_str(), O_RDONLY | O_CLOEXEC);
    char header[4096];
    const ssize_t got = read(fd, header, sizeof header);
    struct stat st {};
    fstat(fd, &st);
    const std::string backup = name.substr(0, name.size() - 4) + "_JPG.bak";
    const std::string temporary = backup + ".XXXXXX";
    const int out =
        openat(at, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    off_t offset = 0;
    while (copy_file_range(fd, &offset, out, nullptr, 4 << 20, 0) > 0) {
    }
    const timespec oldTimes[2] = {st.st_atim, st.st_mtim};
    futimens(out, oldTimes);
    close(out);
    renameat(at, temporary.c_str(), at, backup.c_str());
    if (got >= kDateOffset + kDateLength) {
      const timespec times[2] = {{0, UTIME_OMIT}, {DateOf(header), 0}};
      futimens(fd, times);
    }
    close(fd);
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

// Runs a program with its standard output on /dev/null and waits for it; the seconds from the
// start to the end, or -1 when it failed.
double RunProgram(std::vector<std::string> args, const char* output = "/dev/null") {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY, 0);
  double seconds = -1;
  const double elapsed = Seconds([&] {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) seconds = 0;
  });
  posix_spawn_file_actions_destroy(&actions);
  return seconds < 0 ? -1 : elapsed;
}

// The system calls per photo of one run of the program, counted by strace; -1 without strace.
double SystemCallsPerPhoto(const std::vector<std::string>& args, int photos, const fs::path& log) {
  std::string command = "strace -f -c -o '" + log.string() + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    // "100.00    0.012345     1     60012     123 total": the calls are the fourth column.
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    if (columns.size() >= 5 && columns.back() == "total") {
      return std::atof(columns[3].c_str()) / photos;
    }
  }
  return -1;
}

void PrintRatio(const char* what, double seconds, int files, double floor) {
  std::printf("%-34s: %8.3f s  %6.2f us/file  %5.2fx least work\n", what, seconds,
              seconds / files * 1e6, seconds / floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--least-work") == 0) {
    LeastWork(argv[2]);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--least-backup") == 0) {
    LeastBackup(argv[2]);
    return 0;
  }
  const auto [files, runs] = shotdater::bench::ParseOptions(argc, argv);
  std::string oldCli;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--old-cli") == 0) oldCli = argv[i + 1];
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string cli = SHOTDATER_CLI_EXE;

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
  std::vector<double> cliOff, cliOn, oldOff, oldOn, leastOff, leastOn, batchOff, batchOn, least,
      jhead;
  for (int run = 0; run < runs; ++run) {
    cliOff.push_back(RunProgram({cli, "--no-backup", photos.string()}));
    leastOff.push_back(RunProgram({self, "--least-work", photos.string()}));
    if (!oldCli.empty()) oldOff.push_back(RunProgram({oldCli, "--no-backup", photos.string()}));
    RemoveBackups(photos);
    cliOn.push_back(RunProgram({cli, photos.string()}));
    RemoveBackups(photos);
    leastOn.push_back(RunProgram({self, "--least-backup", photos.string()}));
    if (!oldCli.empty()) {
      RemoveBackups(photos);
      oldOn.push_back(RunProgram({oldCli, photos.string()}));
    }
    RemoveBackups(photos);

    host.backup = false;
    batchOff.push_back(Seconds([&] { batch.WMDropFiles({photos.string()}); }));
    host.backup = true;
    batchOn.push_back(Seconds([&] { batch.WMDropFiles({photos.string()}); }));
    RemoveBackups(photos);
    least.push_back(Seconds([&] { LeastWork(photos); }));
    if (haveJhead) jhead.push_back(Seconds([&] { (void)std::system(jheadCommand.c_str()); }));
  }

  std::printf("files: %d, runs: %d (medians)\n", files, runs);
  std::printf("-- end to end, each a process of its own\n");
  const double floorOff = Median(leastOff);
  const double floorOn = Median(leastOn);
  PrintRatio("shotdater-cli --no-backup", Median(cliOff), files, floorOff);
  if (!oldCli.empty())
    PrintRatio("older shotdater-cli --no-backup", Median(oldOff), files, floorOff);
  PrintRatio("least work", floorOff, files, floorOff);
  PrintRatio("shotdater-cli, backups on", Median(cliOn), files, floorOn);
  if (!oldCli.empty()) PrintRatio("older shotdater-cli, backups on", Median(oldOn), files, floorOn);
  PrintRatio("least work with backups", floorOn, files, floorOn);

  const fs::path trace = root / "strace.txt";
  const double calls = SystemCallsPerPhoto({cli, "--no-backup", photos.string()}, files, trace);
  if (calls >= 0) {
    std::printf("system calls per photo (strace -c -f):\n");
    std::printf("  shotdater-cli --no-backup       : %5.2f\n", calls);
    if (!oldCli.empty()) {
      std::printf("  older shotdater-cli --no-backup : %5.2f\n",
                  SystemCallsPerPhoto({oldCli, "--no-backup", photos.string()}, files, trace));
    }
    std::printf("  least work                      : %5.2f\n",
                SystemCallsPerPhoto({self, "--least-work", photos.string()}, files, trace));
    RemoveBackups(photos);
    std::printf("  shotdater-cli, backups on       : %5.2f\n",
                SystemCallsPerPhoto({cli, photos.string()}, files, trace));
    RemoveBackups(photos);
    std::printf("  least work with backups         : %5.2f\n",
                SystemCallsPerPhoto({self, "--least-backup", photos.string()}, files, trace));
  } else {
    std::printf("system calls per photo: strace is not installed\n");
  }

  std::printf("-- inside this process\n");
  const double floor = Median(least);
  PrintRatio("batch, backups off", Median(batchOff), files, floor);
  PrintRatio("batch, backups on", Median(batchOn), files, floor);
  PrintRatio("least work", floor, files, floor);
  if (haveJhead) {
    const double j = Median(jhead);
    std::printf("%-34s: %8.3f s  %6.2f us/file  batch (backups off) is %.2fx jhead\n", "jhead -ft",
                j, j / files * 1e6, Median(batchOff) / j);
  } else {
    std::printf("jhead -ft: not installed\n");
  }
  std::printf("peak memory: %ld KiB at start, %ld KiB after %d files, %ld KiB after %d\n", startKiB,
              smallKiB, files / 10, wholeKiB, files);
  fs::remove_all(root);
  return 0;
}
