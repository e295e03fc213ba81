#include "cli/cli.h"
#include "platform/system_language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <thread>

#include "base/exception.h"
#include "base/faults.h"
#include "base/format.h"
#include "base/stop.h"
#include "exifdate/kinds.h"
#include "platform/paths.h"
#include "shotdater_version.h"
#include "stamp/stamp.h"
#include "support/cr3_fixtures.h"
#include "support/exif_fixtures.h"
#include "support/file_times.h"
#include "support/heif_fixtures.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/scoped_language.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::Bytes;
using test::MakeCr2;
using test::MakeJpeg;
using test::MtimeUtc;
using test::ReadAll;
using test::SetMtimeUtc;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunCli(args, out_, err_);
  }
  // The log's lines before its summary line, which must end it.
  std::vector<std::string> OutLines() const { return test::WithoutSummary(AllOutLines()); }
  std::vector<std::string> AllOutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::ScopedTimeZone tz_{"Asia/Tokyo"};
  test::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliTest, UsageErrorsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* outStart;
    const char* errStart;
  };
  const std::string versionLine = std::string("shotdater-cli ") + kVersion + "\n";
  const std::vector<Case> cases{
      {{"--help"}, kExitOk, "Usage: shotdater-cli", ""},
      {{"--version"}, kExitOk, versionLine.c_str(), ""},
      {{}, kExitUsage, "", "shotdater-cli: no files or folders given"},
      {{"--no-jpeg"}, kExitUsage, "", "shotdater-cli: no files or folders given"},
      {{"--bogus", "x"}, kExitUsage, "", "shotdater-cli: unknown option '--bogus'"},
      {{"--no-jpeg", "--no-cr2", "--no-movie", "x"},
       kExitUsage,
       "",
       "変換する種類を選択してください\n"},
      {{"--no-raw", "--no-movie", "--no-jpeg", "x"},
       kExitUsage,
       "",
       "変換する種類を選択してください\n"},
      // Movies alone are a kind chosen: the missing path is told.
      {{"--no-raw", "--no-jpeg", "x"}, kExitFailures, "", "shotdater-cli: x: no such file"},
      {{"--movie-time", "gmt", "x"}, kExitUsage, "", "shotdater-cli: --movie-time takes utc or"},
      {{"--movie-time=", "x"}, kExitUsage, "", "shotdater-cli: --movie-time takes utc or local"},
      {{"--movie-time=local", "--movie-time", "utc"}, kExitUsage, "", "shotdater-cli: no files"},
  };
  for (const Case& c : cases) {
    const std::string joined = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(Run(c.args), c.status) << joined;
    EXPECT_TRUE(out_.str().starts_with(c.outStart)) << joined << ": " << out_.str();
    EXPECT_TRUE(err_.str().starts_with(c.errStart)) << joined << ": " << err_.str();
  }
  // The warning is the only output when both kinds are off.
  Run({"--no-jpeg", "--no-cr2", "--no-movie", folder_.Path()});
  EXPECT_EQ(err_.str(), "変換する種類を選択してください\n");
  EXPECT_EQ(out_.str(), "");
}

// The help names every kind the program treats, under the option that leaves it alone.
TEST_F(CliTest, HelpListsEveryExtension) {
  ASSERT_EQ(Run({"--help"}), kExitOk);
  const std::string help = out_.str();
  const std::size_t raw = help.find("  --no-raw ");
  const std::size_t after = help.find("  --no-cr2 ");
  ASSERT_NE(raw, std::string::npos);
  for (const FileKind& kind : FileKinds()) {
    std::string pattern = "*";
    for (const char c : kind.extension) pattern += static_cast<char>(std::tolower(c));
    std::size_t at = help.find(pattern);
    // "*.tif" is not "*.tiff": the name must end there.
    while (at != std::string::npos &&
           std::isalnum(static_cast<unsigned char>(help[at + pattern.size()])))
      at = help.find(pattern, at + 1);
    SCOPED_TRACE(pattern);
    ASSERT_NE(at, std::string::npos);
    // JPEG-box kinds before --no-raw, raw kinds between it and --no-cr2.
    EXPECT_EQ(at > raw && at < after, kind.box == Option::kRaw);
  }
}

TEST_F(CliTest, PrintsTheLogAndExitsByItsFailureLines) {
  const std::string good = folder_.Write("good.jpg", MakeJpeg());
  const std::string raw = folder_.Write("raw.CR2", MakeCr2());
  const std::string shortRaw = folder_.Write("short.cr2", Bytes{'I', 'I', 42, 0});
  // Windows runs the test in the system's zone, not always Tokyo: set the local time itself.
  SetMtimeUtc(good, test::LocalToUtc(2020, 1, 2, 11, 4, 6));
  SetMtimeUtc(raw, test::LocalToUtc(2020, 1, 2, 11, 4, 6));

  EXPECT_EQ(Run({"--no-backup", good, raw}), kExitOk);
  EXPECT_EQ(OutLines(),
            (std::vector<std::string>{"good.jpg", "2020/01/02 11:04:06 -> 2008/10/30 17:03:40",
                                      "raw.CR2", "2020/01/02 11:04:06 -> 2008/10/30 17:03:40"}));
  EXPECT_FALSE(std::filesystem::exists(test::U8Path(BackupName(good))));

  // A path that is not there (a share that unmounted itself) is passed over like in the window,
  // named on standard error, and fails the run; the paths beside it are still treated.
  SetMtimeUtc(good, test::LocalToUtc(2020, 1, 2, 11, 4, 6));
  EXPECT_EQ(Run({"--no-backup", folder_ / "missing.jpg", good}), kExitFailures);
  EXPECT_EQ(OutLines(),
            (std::vector<std::string>{"good.jpg", "2020/01/02 11:04:06 -> 2008/10/30 17:03:40"}));
  EXPECT_EQ(err_.str(), "shotdater-cli: " + folder_ / "missing.jpg" + ": no such file or folder\n");
  EXPECT_EQ(Run({"--no-backup", folder_ / "gone"}), kExitFailures);
  EXPECT_EQ(AllOutLines(), (std::vector<std::string>{test::SummaryLine(0, 0, 0)}));

  EXPECT_EQ(Run({"--no-backup", good, shortRaw}), kExitFailures);
  EXPECT_EQ(OutLines().back(), "×ファイルが読めません");
}

// A name is printed with its control characters and stray bytes escaped, and the photo is still
// stamped under its real name: the output is byte for byte what the log shows.
TEST_F(CliTest, NamesArePrintedEscapedAndTreatedUnderTheirRealNames) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const std::vector<Case> cases{
#ifndef _WIN32
      {"a\n\xC3\x97"
       "Exif\nb.jpg",
       "a\\n\xC3\x97"
       "Exif\\nb.jpg"},
      {"t\x1b[31m.jpg", "t\\x1b[31m.jpg"},
#endif
      {"x\u0085y.jpg", "x\\u0085y.jpg"},
#ifndef _WIN32
      {"\xFF.jpg", "\\xff.jpg"},
#endif
  };
  std::string expected = IncludeTrailingPathDelimiter(folder_.MakeFolder("names")) + "を検索\n";
  for (const Case& c : cases) {
    const std::string path = folder_.Write("names/" + c.name, MakeJpeg());
    SetMtimeUtc(path, test::LocalToUtc(2020, 1, 2, 11, 4, 6));
    expected += c.shown + "\n2020/01/02 11:04:06 -> 2008/10/30 17:03:40\n";
  }
  EXPECT_EQ(Run({"--no-backup", folder_ / "names"}), kExitOk);
  EXPECT_EQ(out_.str(), expected + test::SummaryLine(cases.size(), 0, 0) + "\n");
  for (const Case& c : cases) {
    EXPECT_EQ(MtimeUtc(folder_ / ("names/" + c.name)), test::LocalToUtc(2008, 10, 30, 17, 3, 40))
        << c.shown;
  }
}

// Damaged files whose date still lies intact are read as far as they hold it, and stamped, as
// README's table says (exiftool refuses all three).
TEST_F(CliTest, DamagedFilesWhoseDateLiesIntactAreStamped) {
  const auto jpeg = [](const Bytes& tiff, std::uint16_t declared) {
    Bytes file{0xFF,
               0xD8,
               0xFF,
               0xE1,
               static_cast<std::uint8_t>(declared >> 8),
               static_cast<std::uint8_t>(declared & 0xFF),
               'E',
               'x',
               'i',
               'f',
               0,
               0};
    file.insert(file.end(), tiff.begin(), tiff.end());
    return file;
  };
  const Bytes tiff = test::ExifTiff();
  const auto length = static_cast<std::uint16_t>(tiff.size() + 8);
  Bytes hugeCount = tiff;  // IFD0's first entry (Make) counts 0xFFFFFFFF bytes
  for (std::size_t at = 8 + 2 + 4; at < 8 + 2 + 8; ++at) hugeCount[at] = 0xFF;
  Bytes manyEntries = tiff;  // IFD0 declares 65,535 entries
  manyEntries[8] = 0xFF;
  manyEntries[9] = 0xFF;
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::array<Case, 3> cases{{
      {"declares_65535.jpg", jpeg(tiff, 0xFFFF)},
      {"count_ffffffff.jpg", jpeg(hugeCount, length)},
      {"ifd0_65535_entries.jpg", jpeg(manyEntries, length)},
  }};
  for (const Case& c : cases) {
    const std::string path = folder_.Write(c.name, c.bytes);
    SetMtimeUtc(path, test::LocalToUtc(2020, 1, 2, 11, 4, 6));
    EXPECT_EQ(Run({"--no-backup", path}), kExitOk) << c.name;
    EXPECT_EQ(OutLines(),
              (std::vector<std::string>{c.name, "2020/01/02 11:04:06 -> 2008/10/30 17:03:40"}));
    EXPECT_EQ(ReadAll(path), c.bytes) << c.name;
  }
}

// The exit status follows what the lines tell, not how they are worded: a backup that could not
// be made and the CR2 reader's line without a cross both count, a photo stamped does not.
TEST_F(CliTest, WarningsAndFailuresWithoutACrossExitWithFailures) {
  const std::string jpeg = folder_.Write("a.jpg", MakeJpeg());
  // A folder where the backup would go makes the copy fail; the photo is stamped all the same.
  std::filesystem::create_directory(test::U8Path(BackupName(jpeg)));
  EXPECT_EQ(Run({jpeg}), kExitFailures);
  EXPECT_EQ(OutLines().at(1), "バックアップの作成に失敗しましたが、処理を続けます");
  EXPECT_EQ(OutLines().size(), 3u);

  test::LeWriter noDate;
  noDate.Text("II").U16(42).U32(16).Text("CR").U8(2).U8(0).U32(0).U16(0);
  const std::string raw = folder_.Write("b.cr2", noDate.Bytes());
  EXPECT_EQ(Run({"--no-backup", raw}), kExitFailures);
  EXPECT_EQ(OutLines(), (std::vector<std::string>{"b.cr2", "日付情報が見つかりません"}));

  EXPECT_EQ(Run({"--no-backup", jpeg}), kExitOk);
}

// --lang fixes the language of the log and the messages; a name it does not know is a usage
// error, and the texts stay as they were.
TEST_F(CliTest, LangChoosesTheLanguageOfTheLogAndTheMessages) {
  const test::ScopedLanguage restored(Language::kJapanese);
  const std::string noExif = folder_.Write("a.jpg", test::Patched(MakeJpeg(), 6, {'X'}));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
    Language after;
  };
  const std::vector<Case> cases{
      {{"--lang", "en", noExif},
       kExitFailures,
       "a.jpg\n×No Exif information\n0 changed, 1 failed, 0 unchanged\n",
       "",
       Language::kEnglish},
      {{"--lang=ja", noExif},
       kExitFailures,
       "a.jpg\n×Exif情報がありません\n変更 0 件、失敗 1 件、変更なし 0 件\n",
       "",
       Language::kJapanese},
      {{"--lang=EN", "--no-jpeg", "--no-raw", "--no-movie", noExif},
       kExitUsage,
       "",
       "Choose the kinds of file to change\n",
       Language::kEnglish},
      {{"--lang", "en", "--lang", "ja", noExif},
       kExitFailures,
       "a.jpg\n×Exif情報がありません\n変更 0 件、失敗 1 件、変更なし 0 件\n",
       "",
       Language::kJapanese},
      {{"--lang", "fr", noExif},
       kExitUsage,
       "",
       "shotdater-cli: --lang takes ja or en\n",
       Language::kJapanese},
      {{"--lang=", noExif},
       kExitUsage,
       "",
       "shotdater-cli: --lang takes ja or en\n",
       Language::kJapanese},
      {{noExif, "--lang"},
       kExitUsage,
       "",
       "shotdater-cli: --lang takes ja or en\n",
       Language::kJapanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    UseLanguage(Language::kJapanese);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_TRUE(err_.str().starts_with(c.err)) << err_.str();
    EXPECT_EQ(TextLanguage(), c.after);
  }
}

// The language a program chooses at its start, before anything else reads the arguments: the
// last --lang that names a language, else the system's.
TEST(CliLanguage, TheLastLangBeforeTheEndOfOptionsElseTheSystems) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Language> language;  // none: the system's
  };
  const std::vector<Case> cases{
      {{}, std::nullopt},
      {{"photo.jpg"}, std::nullopt},
      {{"--lang", "en", "photo.jpg"}, Language::kEnglish},
      {{"--lang=ja"}, Language::kJapanese},
      {{"--lang=en", "--lang", "ja"}, Language::kJapanese},
      {{"--lang=en", "--lang", "xx"}, Language::kEnglish},
      {{"--lang", "xx"}, std::nullopt},
      {{"--lang"}, std::nullopt},
      // After "--" every argument is a path; the number of --jobs is no option.
      {{"--", "--lang=en"}, std::nullopt},
      {{"--jobs", "--lang=en"}, std::nullopt},
      {{"--language=en"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CliLanguage(c.args), c.language.value_or(SystemLanguage()))
        << testing::PrintToString(c.args);
  }
}

// Whatever leaves the run ends it with the usage status and one line on standard error that
// names it, never through std::terminate; a run that throws nothing keeps its status.
TEST(GuardedCli, EveryExceptionIsOneLineAndStatusTwo) {
  const test::ScopedLanguage english(Language::kEnglish);
  struct Case {
    const char* name;
    std::function<int()> run;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      {"no exception", [] { return kExitFailures; }, kExitFailures, ""},
      {"the program's own", []() -> int { throw Exception("Cannot write to x.ini"); }, kExitUsage,
       "shotdater-cli: Cannot write to x.ini\n"},
      {"no memory", []() -> int { throw std::bad_alloc(); }, kExitUsage,
       "shotdater-cli: Unexpected error: std::bad_alloc\n"},
      {"a programming error, its text made one line",
       []() -> int { throw std::logic_error("two\nlines"); }, kExitUsage,
       "shotdater-cli: Unexpected error: two\xEF\xBF\xBDlines\n"},
      {"a worker's error, rethrown",
       []() -> int {
         std::exception_ptr error;
         std::thread([&] {
           try {
             throw std::runtime_error("worker");
           } catch (...) {
             error = std::current_exception();
           }
         }).join();
         std::rethrow_exception(error);
       },
       kExitUsage, "shotdater-cli: Unexpected error: worker\n"},
      {"not an exception", []() -> int { throw 42; }, kExitUsage,
       "shotdater-cli: Unexpected error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    EXPECT_EQ(GuardedCli(c.run, err), c.status);
    EXPECT_EQ(err.str(), c.err);
  }
}

// One card with every kind of line, in both languages: the English log is the Japanese one
// line for line, each of the program's texts in English, names and times as they are.
TEST_F(CliTest, TheLogOfAMixedCardInBothLanguages) {
  const test::ScopedLanguage restored(Language::kJapanese);
  std::map<Language, std::vector<std::string>> logs;
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    const std::string root = std::string(NameOf(language));
    std::vector<std::string> args = test::WriteMixedCard(folder_, root);
    args.insert(args.begin(), {"--lang", root});
    EXPECT_EQ(Run(args), kExitFailures);
    logs[language] = test::SplitLines(out_.str());
    test::WriteCardsAlike({&logs[language]}, {folder_ / root});
  }
  test::ExpectTheCardInBothLanguages(logs[Language::kJapanese], logs[Language::kEnglish]);
}

// Raw files of both generations come and go together: --no-raw, or --no-cr2 as before.
TEST_F(CliTest, RawFilesOfBothKindsAndTheFlagsThatLeaveThemAlone) {
  const std::string jpeg = folder_.Write("a.jpg", MakeJpeg());
  const std::string cr2 = folder_.Write("b.CR2", MakeCr2());
  const std::string cr3 = folder_.Write("c.cr3", test::MakeCr3());
  const std::string heic = folder_.Write("f.heic", test::MakeHeif());
  for (const char* flag : {"--no-raw", "--no-cr2"}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(Run({"--no-backup", flag, jpeg, cr2, cr3, heic}), kExitOk);
    EXPECT_EQ(OutLines().size(), 6u);
    EXPECT_EQ(OutLines().at(0), "a.jpg");
    EXPECT_EQ(OutLines().at(2), MessageText(Message::kNotAKind, {"b.CR2"}));
    EXPECT_EQ(OutLines().at(3), MessageText(Message::kNotAKind, {"c.cr3"}));
    EXPECT_EQ(OutLines().at(4), "f.heic");
    // The second run finds both photos stamped already.
    const bool first = std::string_view(flag) == "--no-raw";
    EXPECT_EQ(AllOutLines().back(),
              first ? test::SummaryLine(2, 0, 0) : test::SummaryLine(0, 0, 2));
  }
  // --no-jpeg leaves a camera's processed images alone, JPEG and HEIF both.
  const std::string heif = folder_.Write("e.HIF", test::MakeHeif());
  EXPECT_EQ(Run({"--no-backup", "--no-jpeg", jpeg, heif, cr2, cr3}), kExitOk);
  EXPECT_EQ(OutLines().size(), 6u);
  EXPECT_EQ(OutLines().at(1), MessageText(Message::kNotAKind, {"e.HIF"}));
  EXPECT_EQ(OutLines().at(4), "c.cr3");
  EXPECT_TRUE(OutLines().at(5).ends_with(" -> 2008/10/30 17:03:40")) << OutLines().at(5);

  // A CR3 without its date fails with the raw reader's line, which counts as a failure.
  const std::string noDate =
      folder_.Write("d.CR3", test::MakeCr3({.cmt1 = test::Cmt1Tiff(false, "", false)}));
  EXPECT_EQ(Run({"--no-backup", noDate}), kExitFailures);
  EXPECT_EQ(OutLines(), (std::vector<std::string>{"d.CR3", "日付情報が見つかりません"}));
}

// A folder that cannot be read, or a path that cannot be checked, is a failure: the status says
// so, and a path that cannot be checked is not called missing.
TEST_F(CliTest, UnreadableFoldersAndPathsExitWithFailures) {
  const std::string card = folder_.Write("card/a.jpg", MakeJpeg());
  const std::string single = folder_.Write("single.jpg", MakeJpeg());
  {
    const test::ScopedFaults faults({{FaultPoint::kListNext, Fault::kIoError, "card", 0, -1, {}}});
    EXPECT_EQ(Run({"--no-backup", folder_ / "card"}), kExitFailures);
  }
  EXPECT_EQ(OutLines().back(), "×フォルダが読めません");
  EXPECT_EQ(err_.str(), "");
  {
    const test::ScopedFaults faults({{FaultPoint::kExamine, Fault::kIoError, "single", 0, -1, {}}});
    EXPECT_EQ(Run({"--no-backup", single}), kExitFailures);
  }
  EXPECT_EQ(OutLines(), (std::vector<std::string>{"single.jpg", "×フォルダが読めません"}));
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(Run({"--no-backup", folder_ / "card"}), kExitOk);
}

// A tree of mixed files, as a camera card copied into folders would be: every photo with a date
// is stamped, every other file is left alone, every byte stays, every backup is exact.
TEST_F(CliTest, StampsATreeOfThousandsOfMixedFiles) {
  struct Made {
    std::string path;
    Bytes bytes;
    bool stamped;
  };
  std::vector<Made> made;
  const std::int64_t oldTime = 1577930646;
  for (int i = 0; i < 2400; ++i) {
    const std::string dir = "card/" + std::to_string(i % 7) + "/" + std::to_string(i % 3) + "/";
    const std::string stem = dir + "IMG_" + std::to_string(i);
    const std::string date =
        "2008:10:" + std::to_string(10 + i % 20) + " 12:00:" + std::to_string(10 + i % 40);
    switch (i % 6) {
      case 0:
        made.push_back({stem + ".JPG", MakeJpeg(date), true});
        break;
      case 1:
        made.push_back({stem + ".jpeg", MakeJpeg(date), true});
        break;
      case 2:
        made.push_back({stem + ".CR2", MakeCr2(date), true});
        break;
      case 3:
        made.push_back({stem + ".jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, false});
        break;
      case 4:
        made.push_back({stem + ".txt", MakeJpeg(date), false});
        break;
      default:
        made.push_back({stem + ".cr2", MakeJpeg(date), false});
        break;
    }
    made.back().path = folder_.Write(made.back().path, made.back().bytes);
    SetMtimeUtc(made.back().path, oldTime);
  }

  EXPECT_EQ(Run({folder_ / "card"}), kExitFailures);  // the broken files fail
  for (const Made& m : made) {
    ASSERT_EQ(ReadAll(m.path), m.bytes) << m.path;
    const bool hasBackup = std::filesystem::exists(test::U8Path(BackupName(m.path)));
    ASSERT_EQ(hasBackup, m.stamped) << m.path;
    ASSERT_EQ(MtimeUtc(m.path) != oldTime, m.stamped) << m.path;
    if (hasBackup) {
      ASSERT_EQ(ReadAll(BackupName(m.path)), m.bytes) << m.path;
      ASSERT_EQ(MtimeUtc(BackupName(m.path)), oldTime) << m.path;
    }
  }
  // Each photo's new time is its own date text, in local time.
  const Made& sample = made[6 * 5];  // i = 30: 2008:10:20 12:00:40
  EXPECT_EQ(MtimeUtc(sample.path), test::LocalToUtc(2008, 10, 20, 12, 0, 40));
}

// A stream that stands for the terminal: it takes the log and, once the line given has been
// written, asks the program to stop, as Ctrl-C would at that moment.
class StopAfterLine : public std::streambuf {
 public:
  explicit StopAfterLine(std::string line) : line_(std::move(line) + "\n") {}
  std::string written;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    written += traits_type::to_char_type(c);
    if (written.ends_with(line_)) RequestStop(SIGTERM);
    return c;
  }

 private:
  std::string line_;
};

// A device that takes nothing: every write fails as on a full disk.
class FullDevice : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST_F(CliTest, AStopEndsTheBatchAtASafePointWithTheSignalsStatus) {
  struct ClearStop {
    ~ClearStop() { ClearStopRequest(); }
  } clearStop;
  const std::string first = folder_.Write("first.jpg", MakeJpeg());
  const std::string second = folder_.Write("second.jpg", MakeJpeg());
  SetMtimeUtc(first, 1577930646);
  SetMtimeUtc(second, 1577930646);
  StopAfterLine terminal("first.jpg");
  std::ostream out(&terminal);
  // One photo at a time, the stop comes while the first photo is about to be backed up: its
  // copy stops, it keeps its time, and the second is never started.
  EXPECT_EQ(RunCli({"--jobs", "1", first, second}, out, err_), kExitSignal + SIGTERM);
  // The summary says the batch was stopped, with the photo whose backup stopped not counted.
  EXPECT_EQ(terminal.written, "first.jpg\n" + test::SummaryLine(0, 0, 0, true) + "\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(MtimeUtc(first), 1577930646);
  EXPECT_EQ(MtimeUtc(second), 1577930646);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(test::U8Path(folder_.Path()))) {
    names.push_back(test::U8String(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"first.jpg", "second.jpg"}));
}

TEST_F(CliTest, ALogThatCannotBeWrittenStopsNothingAndExitsWithFailures) {
  const std::string a = folder_.Write("a.jpg", MakeJpeg());
  const std::string b = folder_.Write("b.jpg", MakeJpeg("2009:01:02 03:04:06"));
  SetMtimeUtc(a, 1577930646);
  SetMtimeUtc(b, 1577930646);
  FullDevice full;
  std::ostream out(&full);
  EXPECT_EQ(RunCli({"--no-backup", a, b}, out, err_), kExitFailures);
  EXPECT_EQ(err_.str(),
            std::string("shotdater-cli: cannot write the log: ") + std::strerror(ENOSPC) + "\n");
  EXPECT_EQ(MtimeUtc(a), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(MtimeUtc(b), test::LocalToUtc(2009, 1, 2, 3, 4, 6));
}

}  // namespace
}  // namespace shotdater
