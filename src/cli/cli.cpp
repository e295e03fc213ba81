#include "cli/cli.h"
#include "platform/system_language.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "base/exception.h"
#include "base/stop.h"
#include "base/texts.h"
#include "base/utf8.h"
#include "batch/batch.h"
#include "platform/path_kind.h"
#include "platform/program.h"
#include "platform/startup.h"
#include "shotdater_version.h"

namespace shotdater {

namespace {

constexpr std::string_view kUsage =
    "Usage: shotdater-cli [--no-subdirs] [--no-jpeg] [--no-raw] [--no-movie] [--no-backup]\n"
    "                     [--movie-time utc|local] [--jobs N] [--dry-run] [--restore]\n"
    "                     [--lang ja|en] PATH...\n"
    "Sets the last-modified time of photos to the shot time stored in them: the processed\n"
    "images of any camera, phone or editor (JPEG, MPO, HEIF, AVIF, TIFF, PNG, WebP, JPEG XL)\n"
    "and every maker's raw files. The time is the Exif DateTimeOriginal, else the Exif\n"
    "DateTime, the first that is a date from 1980 to 2107; where the Exif holds neither, the\n"
    "file's XMP (exif:DateTimeOriginal, xmp:CreateDate, photoshop:DateCreated).\n"
    "Movies (MP4, MOV, M4V, 3GP, 3G2, Canon's CRM) get the instant they were recorded:\n"
    "Apple's creation date with its zone, else Canon's Exif time, else the movie header's\n"
    "creation time, which the format defines as UTC.\n"
    "The paths are treated like one drop onto the Shotdater window: folders are searched\n"
    "(into their subfolders unless --no-subdirs), and each file of an enabled kind is stamped,\n"
    "after a backup copy beside it (IMG_0001.JPG -> IMG_0001_JPG.bak) unless --no-backup.\n"
    "The status log goes to standard output, one line per event.\n"
    "\n"
    "  --no-subdirs  do not search subfolders of the given folders\n"
    "  --no-jpeg     leave processed images alone: *.jpg, *.jpeg, *.mpo, *.heic, *.heif,\n"
    "                *.hif, *.avif, *.tif, *.tiff, *.png, *.webp, *.jxl\n"
    "  --no-raw      leave raw files alone: *.cr2, *.cr3, *.crw, *.nef, *.nrw, *.arw, *.sr2,\n"
    "                *.srf, *.dng, *.orf, *.rw2, *.rwl, *.pef, *.srw, *.3fr, *.fff, *.iiq,\n"
    "                *.erf, *.mef, *.mos, *.kdc, *.dcr, *.gpr, *.raf, *.mrw\n"
    "  --no-cr2      the same as --no-raw\n"
    "  --no-movie    leave movies (*.mp4, *.mov, *.m4v, *.3gp, *.3g2, *.crm) alone\n"
    "  --movie-time utc|local\n"
    "                read the movie header's time as UTC (the default, as the format\n"
    "                defines it and phones write it) or as local time, for cameras that\n"
    "                write their clock's time there\n"
    "  --no-backup   make no backup copies\n"
    "  --dry-run     print the lines a run would print, and change nothing: every photo is\n"
    "                read, no time is set and no backup made\n"
    "  --restore     undo a run: give each photo back the time its backup beside it holds\n"
    "                (IMG_0001_JPG.bak); a photo whose bytes are no longer its backup's (edited\n"
    "                since) is left alone with a line. With --dry-run, only shows what it\n"
    "                would put back\n"
    "  --jobs N      treat up to N photos at once (1 to 64); the log is the same. Default:\n"
    "                16 when a path lies on a network share, elsewhere 1\n"
    "  --lang ja|en  write the log and the messages in Japanese or in English. Default:\n"
    "                Japanese when the first set of LANGUAGE, LC_ALL, LC_MESSAGES and LANG\n"
    "                begins with \"ja\" (on Windows, a Japanese display language), else\n"
    "                English\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "The log ends with a summary line: how many photos were changed, failed, were unchanged.\n"
    "\n"
    "Exit status: 0 all went well, 1 the log has a failure line or could not be written, a\n"
    "path given does not exist, or nothing given could be treated, 2 usage error, TZ names a\n"
    "time zone whose data cannot be read (nothing touched), or an unexpected error (one line\n"
    "on standard error), 128+N stopped by signal N (the photo being copied keeps its time).\n";

// More would only hold more files open: a network share is kept busy by far fewer.
constexpr unsigned kMaxJobs = 64;

using Arg = std::vector<std::string>::const_iterator;

// The value of an option given as "--name VALUE" or "--name=VALUE", the iterator left on its
// last argument; nothing when arg is another argument. A missing value reads as empty.
std::optional<std::string_view> OptionValue(std::string_view name, Arg& next, Arg end) {
  const std::string_view arg = *next;
  if (arg == name) return next + 1 != end ? std::string_view(*++next) : std::string_view();
  if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

bool ParseJobs(std::string_view text, unsigned& jobs) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxJobs) {
    return false;
  }
  jobs = value;
  return true;
}

// The window's host as a console: options fixed by the flags, the log printed as it grows.
class ConsoleHost : public Host {
 public:
  ConsoleHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  std::map<Option, bool> options{{Option::kSubDir, true},
                                 {Option::kJpg, true},
                                 {Option::kRaw, true},
                                 {Option::kBackup, true},
                                 {Option::kMovie, true}};
  bool sawFailure = false;
  bool warned = false;

  bool IsChecked(Option option) const override { return options.at(option); }
  void AppendLine(LineKind kind, const std::string& line) override {
    // A warning counts too: the caller of a script must hear of a backup that was not made.
    sawFailure = sawFailure || kind != LineKind::kPlain;
    if (!out_) return;  // the log is lost already; the photos are still treated
    errno = 0;
    out_ << line << '\n';
    NoteWriteError();
  }
  // Flushes the log; false when any of it could not be written.
  bool Flush() {
    if (out_) {
      errno = 0;
      out_.flush();
      NoteWriteError();
    }
    return !!out_;
  }
  // Why the log could not be written, as the system said it (0 when it said nothing).
  int writeError = 0;
  void ShowWarning(const std::string& text, const std::string&) override {
    err_ << text << '\n';
    warned = true;
  }

 private:
  void NoteWriteError() {
    if (!out_ && writeError == 0) writeError = errno;
  }

  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ConsoleHost host(out, err);
  const std::map<std::string_view, Option> flags{
      {"--no-subdirs", Option::kSubDir}, {"--no-jpeg", Option::kJpg},
      {"--no-raw", Option::kRaw},        {"--no-cr2", Option::kRaw},
      {"--no-movie", Option::kMovie},    {"--no-backup", Option::kBackup}};
  std::vector<std::string> paths;
  unsigned jobs = kDefaultJobs;
  BatchMode mode;
  MovieHeaderTime movieTime = MovieHeaderTime::kUtc;
  bool optionsEnded = false;
  for (auto next = args.begin(); next != args.end(); ++next) {
    const std::string& arg = *next;
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      paths.push_back(arg);
    } else if (const auto number = OptionValue("--jobs", next, args.end())) {
      if (!ParseJobs(*number, jobs)) {
        err << "shotdater-cli: --jobs takes a number from 1 to " << kMaxJobs << "\n" << kUsage;
        return kExitUsage;
      }
    } else if (const auto zone = OptionValue("--movie-time", next, args.end())) {
      if (*zone != "utc" && *zone != "local") {
        err << "shotdater-cli: --movie-time takes utc or local\n" << kUsage;
        return kExitUsage;
      }
      movieTime = *zone == "local" ? MovieHeaderTime::kLocal : MovieHeaderTime::kUtc;
    } else if (const auto name = OptionValue("--lang", next, args.end())) {
      const std::optional<Language> language = LanguageNamed(*name);
      if (!language) {
        err << "shotdater-cli: --lang takes ja or en\n" << kUsage;
        return kExitUsage;
      }
      UseLanguage(*language);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--dry-run") {
      mode.preview = true;
    } else if (arg == "--restore") {
      mode.restore = true;
    } else if (arg == "--help") {
      out << kUsage;
      return kExitOk;
    } else if (arg == "--version") {
      out << "shotdater-cli " << kVersion << '\n';
      return kExitOk;
    } else if (const auto flag = flags.find(arg); flag != flags.end()) {
      host.options[flag->second] = false;
    } else {
      err << "shotdater-cli: unknown option '" << EscapedForLog(arg) << "'\n" << kUsage;
      return kExitUsage;
    }
  }
  if (paths.empty()) {
    err << "shotdater-cli: no files or folders given\n" << kUsage;
    return kExitUsage;
  }

  // The window passes over a dropped item that is not there without a line; a script's caller
  // still hears of a mistyped path, on standard error, where the log is not disturbed, and by
  // the status: a share that unmounted itself (sshfs when its server dies) is no success.
  const bool anyKind =
      host.options[Option::kJpg] || host.options[Option::kRaw] || host.options[Option::kMovie];
  bool missing = false;
  for (const std::string& path : paths) {
    if (anyKind && KindOfPath(path) == PathKind::kMissing) {
      err << "shotdater-cli: " << EscapedForLog(path) << ": no such file or folder\n";
      missing = true;
    }
  }

  Batch batch(host, jobs, mode);
  batch.SetMovieHeaderTime(movieTime);
  batch.WMDropFiles(paths);
  batch.LogSummary(host);
  const bool logWritten = host.Flush();
  if (!logWritten) {
    err << "shotdater-cli: cannot write the log";
    if (host.writeError != 0) err << ": " << std::strerror(host.writeError);
    err << '\n';
  }
  if (StopRequested()) return kExitSignal + StopReason();
  if (host.warned) return kExitUsage;
  // Nothing it was given could be treated (a file of no chosen kind, a mistyped path): no
  // success either.
  const bool nothingTaken = !batch.TookAnything();
  return host.sawFailure || missing || nothingTaken || !logWritten ? kExitFailures : kExitOk;
}

Language CliLanguage(const std::vector<std::string>& args) {
  std::optional<Language> chosen;
  for (auto next = args.begin(); next != args.end() && *next != "--"; ++next) {
    // Their values are no options.
    if (OptionValue("--jobs", next, args.end()) || OptionValue("--movie-time", next, args.end()))
      continue;
    if (const auto name = OptionValue("--lang", next, args.end())) {
      if (const auto language = LanguageNamed(*name)) chosen = language;
    }
  }
  return chosen.value_or(SystemLanguage());
}

int StartUpCli(std::ostream& err) {
  return GuardedCli(
      [] {
        StartUp();
        return kExitOk;
      },
      err);
}

int GuardedCli(const std::function<int()>& run, std::ostream& err) {
  try {
    return run();
  } catch (...) {
    err << "shotdater-cli: " << CurrentErrorText() << '\n';
    return kExitUsage;
  }
}

int CliMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const int status = GuardedCli(
      [&] {
        const std::vector<std::string> args = ProgramArguments(argc, argv);
        // Every text in the user's language, or the one --lang names, from the first on.
        UseLanguage(CliLanguage(args));
        // Dates in the log follow the user's settings, as in the window.
        if (const int started = StartUpCli(err); started != kExitOk) return started;
        return RunCli(args, out, err);
      },
      err);
  // Before the console goes back to its own code page.
  out.flush();
  err.flush();
  return status;
}

}  // namespace shotdater
