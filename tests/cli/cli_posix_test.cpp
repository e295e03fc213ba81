// shotdater-cli on POSIX systems as a shell runs it: its exit status, signals in the middle of a
// backup, a log that cannot be written, and trees deeper than the system's path limit.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/format.h"
#include "cli/cli.h"
#include "stamp/stamp.h"
#include "support/deep_tree_posix.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/summary_line.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::MakeJpeg;
using test::MtimeUtc;
using test::ReadText;
using test::SetMtimeUtc;

constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC

// Makes the photo a big one whose copy takes a while: written data after its header, since a
// hole is kept as a hole in the backup and costs no time to copy.
::testing::AssertionResult MakeBig(const std::string& photo) {
  constexpr off_t kBig = off_t{1} << 30;
  const int fd = ::open(photo.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return ::testing::AssertionFailure() << "cannot open " << photo;
  const std::vector<char> block(4 << 20, 'd');
  off_t at = 64 << 10;
  while (at < kBig) {
    const ssize_t written = ::pwrite(fd, block.data(), block.size(), at);
    if (written <= 0) break;
    at += written;
  }
  ::close(fd);
  if (at < kBig) return ::testing::AssertionFailure() << "cannot fill " << photo;
  return ::testing::AssertionSuccess();
}

// The real program, started with the arguments, standard output on out (a descriptor) and
// standard error into a string; in the C locale, the Berlin time zone and Japanese, whatever the
// tests run under.
class Child {
 public:
  // tz: the value of TZ for the program; environment: its other variables beside LC_ALL=C.
  Child(const std::vector<std::string>& args, int out, const std::string& tz = "Europe/Berlin",
        std::vector<std::string> environment = {"LANGUAGE=ja"}) {
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) return;
    std::vector<std::string> strings{SHOTDATER_CLI_EXE};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    environment.push_back("LC_ALL=C");
    environment.push_back("TZ=" + tz);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(errPipe[1], STDERR_FILENO);
      // The test runner's own dispositions must not reach the program.
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(errPipe[1]);
    err_ = errPipe[0];
  }
  ~Child() {
    if (pid_ > 0) Wait();
    if (err_ >= 0) ::close(err_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status; -1 when the program did not exit by itself (a signal ended it).
  int Wait() {
    if (pid_ <= 0) return -1;
    char buffer[512];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
      err.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string err;

 private:
  pid_t pid_ = -1;
  int err_ = -1;
};

class FileOut {
 public:
  explicit FileOut(const std::string& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
  ~FileOut() { ::close(fd_); }
  FileOut(const FileOut&) = delete;
  FileOut& operator=(const FileOut&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

TEST(CliExe, UsageErrorsExitWithTwo) {
  test::TempFolder folder;
  FileOut out(folder / "out.txt");
  const std::array<std::vector<std::string>, 3> cases{{
      {"--no-such-option"},
      {},
      {"--no-jpeg", "--no-cr2", "--no-movie", folder.Path()},
  }};
  for (const auto& args : cases) {
    Child child(args, out.Fd());
    EXPECT_EQ(child.Wait(), kExitUsage) << (args.empty() ? "(none)" : args.front());
    EXPECT_FALSE(child.err.empty());
  }
}

// A time zone whose data is missing (a minimal system, a mistyped name) would set every photo
// hours off: the program says which zone and stops before it touches a file. A rule and a zone
// that is there work.
TEST(CliExe, ATimeZoneWithoutItsDataStopsBeforeAnyFile) {
  struct Case {
    const char* tz;
    int status;
  };
  const std::array<Case, 5> cases{{
      {"Asia/Nowhere", kExitUsage},
      {":Asia/Nowhere", kExitUsage},
      {"Nowhere", kExitUsage},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kExitOk},
      {"Europe/Berlin", kExitOk},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    test::TempFolder folder;
    const std::string photo = folder.Write("IMG_0001.JPG", MakeJpeg());
    SetMtimeUtc(photo, kOldUtc);
    FileOut out(folder / "out.txt");
    Child child({photo}, out.Fd(), c.tz);
    EXPECT_EQ(child.Wait(), c.status);
    if (c.status == kExitOk) {
      EXPECT_EQ(child.err, "");
      EXPECT_EQ(MtimeUtc(photo), test::UtcSeconds(2008, 10, 30, 16, 3, 40));
    } else {
      EXPECT_EQ(child.err,
                "shotdater-cli: タイムゾーン「" + std::string(c.tz) + "」のデータが読めません\n");
      EXPECT_EQ(ReadText(folder / "out.txt"), "");
      EXPECT_EQ(MtimeUtc(photo), kOldUtc);
      EXPECT_EQ(test::Names(folder.Path()), (std::vector<std::string>{"IMG_0001.JPG", "out.txt"}));
    }
  }
}

// The program speaks the user's language, or the one --lang names, from its first message on:
// the time zone's error at start, then the log.
TEST(CliExe, TheLanguageOfTheSystemOrOfLangFromTheFirstMessage) {
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> args;
    const char* zoneError;
    const char* noExif;
  };
  const std::array<Case, 5> cases{{
      {{}, {}, "Cannot read the data of time zone \"Asia/Nowhere\"", "×No Exif information"},
      {{"LANGUAGE=ja_JP"},
       {},
       "タイムゾーン「Asia/Nowhere」のデータが読めません",
       "×Exif情報がありません"},
      {{"LANGUAGE=ja"},
       {"--lang", "en"},
       "Cannot read the data of time zone \"Asia/Nowhere\"",
       "×No Exif information"},
      {{},
       {"--lang=ja"},
       "タイムゾーン「Asia/Nowhere」のデータが読めません",
       "×Exif情報がありません"},
      {{"LANGUAGE=de:ja"},
       {},
       "Cannot read the data of time zone \"Asia/Nowhere\"",
       "×No Exif information"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.environment) + testing::PrintToString(c.args));
    test::TempFolder folder;
    const std::string photo = folder.Write(
        "IMG_0001.JPG",
        test::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I',  'F', 0, 1,
                    1,    0,    0,    1,    0, 1,  0,   0,   0xFF, 0xD9});  // JFIF alone: no Exif
    std::vector<std::string> args = c.args;
    args.push_back("--no-backup");
    args.push_back(photo);
    FileOut out(folder / "out.txt");
    Child zone(args, out.Fd(), "Asia/Nowhere", c.environment);
    EXPECT_EQ(zone.Wait(), kExitUsage);
    EXPECT_EQ(zone.err, "shotdater-cli: " + std::string(c.zoneError) + "\n");
    Child run(args, out.Fd(), "Europe/Berlin", c.environment);
    EXPECT_EQ(run.Wait(), kExitFailures);
    const Language language =
        std::string(c.noExif).starts_with("×No") ? Language::kEnglish : Language::kJapanese;
    EXPECT_EQ(ReadText(folder / "out.txt"), "IMG_0001.JPG\n" + std::string(c.noExif) + "\n" +
                                                test::SummaryLine(language, 0, 1, 0) + "\n");
  }
}

// Whether the process holds a file open in folder other than photo: its backup copy, named or
// not.
bool HoldsFileBeside(pid_t pid, const std::string& folder, const std::string& photo) {
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path target = fs::read_symlink(fd.path(), error);
    if (error) continue;
    const std::string name = target.string();
    if (name.starts_with(folder + "/") && name != photo) return true;
  }
  return false;
}

// SIGINT, SIGTERM and SIGHUP in the middle of a backup: the copy stops and leaves nothing
// beside the photo, which keeps its time; the lines so far are written; the status is 128 plus
// the signal's number.
TEST(CliExe, ASignalDuringABackupStopsCleanly) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    test::TempFolder folder;
    // A photo whose whole copy would take a while: the header, then a gigabyte of picture.
    const std::string photo = folder.Write("photos/big.jpg", MakeJpeg());
    ASSERT_TRUE(MakeBig(photo));
    SetMtimeUtc(photo, kOldUtc);
    const std::string photos = folder / "photos";
    FileOut out(folder / "out.txt");

    Child child({photo}, out.Fd());
    ASSERT_GT(child.Pid(), 0);
    // Wait until the program holds its copy open (a file without a name where the file
    // system has them, so it is looked for among the program's open files), then send the
    // signal.
    bool copying = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!copying && std::chrono::steady_clock::now() < deadline) {
      copying = HoldsFileBeside(child.Pid(), photos, photo);
      if (!copying) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(copying) << "no copy seen";
    ASSERT_EQ(::kill(child.Pid(), signal), 0);

    EXPECT_EQ(child.Wait(), 128 + signal);
    EXPECT_EQ(child.err, "");
    // The photo whose copy stopped keeps its time and is not counted.
    const std::vector<std::string> lines = test::SplitLines(ReadText(folder / "out.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "big.jpg");
    EXPECT_TRUE(test::IsSummaryOf(lines[1], 0, 0, 0, true)) << lines[1];
    EXPECT_EQ(test::Names(photos), std::vector<std::string>{"big.jpg"});
    EXPECT_EQ(MtimeUtc(photo), kOldUtc);
  }
}

// A stop while photos are in flight: the one being copied stops and leaves nothing behind, the
// ones that were under way finish and their lines are written, none further is begun.
TEST(CliExe, ASignalWithPhotosInFlightWritesTheLinesOfThoseFinished) {
  test::TempFolder folder;
  // The first photo's copy takes seconds; the small ones behind it finish meanwhile, but their
  // lines wait for it.
  const std::string big = folder.Write("photos/big.jpg", MakeJpeg());
  ASSERT_TRUE(MakeBig(big));
  SetMtimeUtc(big, kOldUtc);
  std::vector<std::string> smalls;
  // More than the batch holds in flight and finished behind the big one.
  for (int i = 0; i < 200; ++i) {
    smalls.push_back(folder.Write("smalls/s" + std::to_string(i) + ".jpg", MakeJpeg()));
    SetMtimeUtc(smalls.back(), kOldUtc);
  }
  FileOut out(folder / "out.txt");

  Child child({"--jobs", "16", big, folder / "smalls"}, out.Fd());
  ASSERT_GT(child.Pid(), 0);
  // Wait for the big photo's temporary copy and a small photo stamped, then send the signal.
  const auto stamped = [&] {
    return std::count_if(smalls.begin(), smalls.end(),
                         [](const std::string& small) { return MtimeUtc(small) != kOldUtc; });
  };
  bool copying = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(copying && stamped() > 0) && std::chrono::steady_clock::now() < deadline) {
    copying |= HoldsFileBeside(child.Pid(), folder / "photos", big);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(copying && stamped() > 0) << "no temporary copy, or no small photo stamped";
  ASSERT_EQ(::kill(child.Pid(), SIGTERM), 0);

  EXPECT_EQ(child.Wait(), 128 + SIGTERM);
  EXPECT_EQ(child.err, "");
  EXPECT_EQ(test::Names(folder / "photos"), std::vector<std::string>{"big.jpg"});
  EXPECT_EQ(MtimeUtc(big), kOldUtc);
  // The big photo's name, the folder's line, then each small photo that was begun: its name,
  // and its times unless the stop came while it was copied (then it keeps its time).
  const std::string start = "big.jpg\n" + folder / "smalls" + "/を検索\n";
  std::string log = ReadText(folder / "out.txt");
  ASSERT_TRUE(log.starts_with(start)) << log;
  std::vector<std::string> lines;
  std::istringstream in(log.substr(start.size()));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  const std::string summary = lines.back();
  lines.pop_back();
  std::vector<std::string> logged;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(lines[i].starts_with("s") && lines[i].ends_with(".jpg")) << lines[i];
    if (i + 1 < lines.size() && lines[i + 1] == "2020/01/02 3:04:06 -> 2008/10/30 17:03:40") {
      logged.push_back(folder / "smalls/" + lines[i]);
      ++i;
    }
  }
  std::vector<std::string> changed;
  std::copy_if(smalls.begin(), smalls.end(), std::back_inserter(changed),
               [](const std::string& small) { return MtimeUtc(small) != kOldUtc; });
  std::sort(logged.begin(), logged.end());
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(logged, changed);
  EXPECT_TRUE(test::IsSummaryOf(summary, changed.size(), 0, 0, true)) << summary;
  // Backups of the stamped photos only, and no temporary file.
  std::vector<std::string> names = test::Names(folder / "smalls");
  std::erase_if(names, [](const std::string& name) { return name.ends_with(".jpg"); });
  EXPECT_EQ(names.size(), changed.size());
  for (const std::string& name : names) EXPECT_TRUE(name.ends_with("_jpg.bak")) << name;
  // Not every photo was begun: the batch holds a bounded number behind the big one.
  EXPECT_LT(changed.size(), smalls.size());
}

// A log that cannot be written (a full device, a pipe whose reader has gone) stops nothing:
// every photo is stamped, one message says why the log is missing, and the status is 1.
TEST(CliExe, AnUnwritableLogStillStampsEveryPhotoAndExitsWithOne) {
  test::TempFolder folder;
  // Enough photos that the log fills the output buffer more than once while the batch runs.
  std::vector<std::string> photos;
  for (int i = 0; i < 300; ++i) {
    photos.push_back(folder.Write("photos/IMG_" + std::to_string(1000 + i) + ".JPG", MakeJpeg()));
    SetMtimeUtc(photos.back(), kOldUtc);
  }
  int brokenPipe[2];
  ASSERT_EQ(::pipe2(brokenPipe, O_CLOEXEC), 0);
  ::close(brokenPipe[0]);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  struct Case {
    const char* name;
    int out;
    const char* reason;
  };
  const std::array<Case, 2> cases{{
      {"full device", full, "No space left on device"},
      {"closed pipe", brokenPipe[1], "Broken pipe"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& photo : photos) SetMtimeUtc(photo, kOldUtc);
    Child child({"--no-backup", folder / "photos"}, c.out);
    EXPECT_EQ(child.Wait(), kExitFailures);
    EXPECT_EQ(child.err, std::string("shotdater-cli: cannot write the log: ") + c.reason + "\n");
    for (const std::string& photo : photos) {
      ASSERT_EQ(MtimeUtc(photo), test::UtcSeconds(2008, 10, 30, 16, 3, 40)) << photo;
    }
  }
  ::close(full);
  ::close(brokenPipe[1]);
}

// A tree deeper than the system's path limit is walked, read, backed up and stamped like any
// other, deepest folder first.
TEST(CliDeepTree, PhotosBeyondThePathLimitAreStampedAndBackedUp) {
  SetFormatSettings(TFormatSettings{});
  test::ScopedTimeZone tz("Europe/Berlin");
  test::TempFolder folder;
  constexpr int kLevels = 40;
  const test::DeepTree tree(folder.Path(), kLevels, 120);
  const std::string photo = tree.Write("deep.JPG", MakeJpeg());
  ASSERT_GT(photo.size(), static_cast<std::size_t>(PATH_MAX));
  tree.SetMtimeUtc("deep.JPG", kOldUtc);

  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli({tree.Top()}, out, err), kExitOk);
  std::vector<std::string> expected;
  for (int level = kLevels; level >= 1; --level) {
    expected.push_back(tree.Folder(level) + "/を検索");
    if (level == kLevels) {
      expected.push_back("deep.JPG");
      expected.push_back("2020/01/02 3:04:06 -> 2008/10/30 17:03:40");
    }
  }
  expected.push_back(test::SummaryLine(1, 0, 0));
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(tree.MtimeUtc("deep.JPG"), test::UtcSeconds(2008, 10, 30, 16, 3, 40));
  EXPECT_EQ(tree.Read("deep_JPG.bak"), MakeJpeg());
  EXPECT_EQ(tree.MtimeUtc("deep_JPG.bak"), kOldUtc);
  EXPECT_EQ(tree.Read("deep.JPG"), MakeJpeg());
}

}  // namespace
}  // namespace shotdater
