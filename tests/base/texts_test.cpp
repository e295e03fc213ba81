/*
 * Checks the wording of the program's messages in Japanese and English, the kind each line
 * carries, and how a line travels from Log to a LineSink. MessageText fills a message's arguments
 * into its text, in a language passed in or else the one chosen at the time, and KindOf gives the
 * kind from the message alone. Log joins the two and hands the sink one finished line, with
 * control characters and stray bytes in the arguments escaped. The chosen language is state shared
 * by the whole process, so tests that change it do so through ScopedLanguage, and tests that pass
 * no language but expect Japanese text rely on Japanese being in force.
 */
#include "base/texts.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/scoped_language.h"

namespace shotdater {
namespace {

// Every text of the program, in both languages, spelled out here rather than taken from the
// code under test, with the kind that the command line's exit status and the windows go by.
// The English says what the Japanese says with the same arguments in the same order, and a
// line with a "×" in one has it in the other. The table names every message once.
TEST(LogTest, EveryMessageHasItsTextsAndKind) {
  struct Case {
    Message message;
    // The list only refers to its strings. They live as long as the array built in place from
    // these rows; a Case copied into a longer-lived container would be left with a dangling list.
    std::initializer_list<std::string_view> args;
    const char* japanese;
    const char* english;
    // Not to be derived from the "×": each row with one is a kFailure, but kNoDateCr2 has none and
    // is a kFailure too, and kBackupFailed has none and is a kWarning.
    LineKind kind;
  };
  using enum LineKind;
  // The size is written by hand. A row too many does not compile, but a row removed without
  // lowering 37 leaves a zeroed Case at the end, whose text pointers are null.
  const std::array<Case, 37> cases{{
      {Message::kFileName, {"IMG_0001.JPG"}, "IMG_0001.JPG", "IMG_0001.JPG", kPlain},
      {Message::kFolderSearched, {"/photos/"}, "/photos/を検索", "Searching /photos/", kPlain},
      {Message::kWarnNoKind,
       {},
       "変換する種類を選択してください",
       "Choose the kinds of file to change",
       kWarning},
      {Message::kWarnNoKindTitle, {}, "変換エラー", "Conversion error", kWarning},
      {Message::kFailedWith, {"x"}, "×x", "×x", kFailure},
      {Message::kFolderUnreadable,
       {},
       "×フォルダが読めません",
       "×Cannot read the folder",
       kFailure},
      {Message::kFolderReplaced,
       {},
       "×検索中にフォルダが置き換えられました",
       "×The folder was replaced while it was searched",
       kFailure},
      {Message::kCannotOpen, {}, "×ファイルが開けません", "×Cannot open the file", kFailure},
      {Message::kCannotRead, {}, "×ファイルが読めません", "×Cannot read the file", kFailure},
      {Message::kNoExif, {}, "×Exif情報がありません", "×No Exif information", kFailure},
      {Message::kNotJpeg, {}, "×JPEGではありません", "×Not a JPEG file", kFailure},
      {Message::kBadExif, {}, "×Exif情報がおかしいです", "×Bad Exif information", kFailure},
      {Message::kNoDateJpeg, {}, "×日付情報が見つかりません", "×No date found", kFailure},
      {Message::kNoDateCr2, {}, "日付情報が見つかりません", "No date found", kFailure},
      {Message::kReadFailedLater,
       {},
       "×ファイルが読めなくなりました",
       "×The file could no longer be read",
       kFailure},
      {Message::kNotRaw, {}, "×RAWデータではありません", "×Not RAW data", kFailure},
      {Message::kNotHeif, {}, "×HEIFではありません", "×Not a HEIF file", kFailure},
      {Message::kNotTiff, {}, "×TIFFではありません", "×Not a TIFF file", kFailure},
      {Message::kNotPng, {}, "×PNGではありません", "×Not a PNG file", kFailure},
      {Message::kNotWebp, {}, "×WebPではありません", "×Not a WebP file", kFailure},
      {Message::kNotJxl, {}, "×JPEG XLではありません", "×Not a JPEG XL file", kFailure},
      {Message::kNotMovie, {}, "×動画ファイルではありません", "×Not a movie file", kFailure},
      {Message::kBackupFailed,
       {},
       "バックアップの作成に失敗しましたが、処理を続けます",
       "Backup failed, but processing goes on",
       kWarning},
      {Message::kDateChanged, {"1", "2"}, "1 -> 2", "1 -> 2", kPlain},
      {Message::kCannotSetDate, {}, "×日付が変更できません", "×Cannot change the date", kFailure},
      {Message::kOldTimeNotKept,
       {},
       "×元の日付に戻せません",
       "×Cannot put back the old date",
       kFailure},
      {Message::kNoFileDate,
       {},
       "日付に変換できない値が渡されました",
       "Value cannot be converted to a date",
       kFailure},
      {Message::kNotADateTime,
       {"2008/13/01"},
       "'2008/13/01' は日付または時刻ではありません",
       "'2008/13/01' is not a date or time",
       kFailure},
      {Message::kCannotWriteSettings,
       {"a.ini"},
       "a.ini に書き込めません",
       "Cannot write to a.ini",
       kFailure},
      {Message::kZoneNotLoaded,
       {"Asia/Nowhere"},
       "タイムゾーン「Asia/Nowhere」のデータが読めません",
       "Cannot read the data of time zone \"Asia/Nowhere\"",
       kFailure},
      {Message::kCannotCreateWindow,
       {},
       "ウィンドウを作成できません",
       "Cannot create the window",
       kFailure},
      {Message::kCaptionExit, {}, "終了", "Exit", kPlain},
      {Message::kCaptionSubDir, {}, "サブディレクトリも検索", "Search subfolders", kPlain},
      {Message::kCaptionJpg,
       {},
       "画像ファイル(JPEG,HEIF,PNG,TIFF…)を変更",
       "Change image files (JPEG,HEIF,PNG,TIFF…)",
       kPlain},
      {Message::kCaptionRaw,
       {},
       "RAWファイル(CR2,CR3,NEF,ARW…)を変更",
       "Change RAW files (CR2,CR3,NEF,ARW…)",
       kPlain},
      {Message::kCaptionMovie,
       {},
       "動画ファイル(*.MP4,*.MOV)を変更",
       "Change movie files (*.MP4,*.MOV)",
       kPlain},
      {Message::kCaptionBackup, {}, "バックアップを作成する", "Make backups", kPlain},
  }};
  std::set<Message> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    // insert gives false in its second member when the message is already in the set, so a row
    // pasted twice shows up here even if its texts are right.
    EXPECT_TRUE(seen.insert(c.message).second) << "twice in the table";
    // The language is passed in, so these two checks do not depend on which one is chosen.
    EXPECT_EQ(MessageText(c.message, Language::kJapanese, c.args), c.japanese);
    EXPECT_EQ(MessageText(c.message, Language::kEnglish, c.args), c.english);
    EXPECT_EQ(KindOf(c.message), c.kind);
  }
}

// Once chosen, the language holds for every text, the log's lines with their kinds included.
TEST(LogTest, TheChosenLanguageHoldsForEveryText) {
  // Keeps kind and text together, so one comparison covers both, and the order of the lines as
  // well.
  struct Sink : LineSink {
    std::vector<std::pair<LineKind, std::string>> lines;
    void AppendLine(LineKind kind, const std::string& text) override {
      lines.emplace_back(kind, text);
    }
  };
  struct Case {
    Language language;
    std::vector<std::pair<LineKind, std::string>> lines;
  };
  // The same two calls give both rows. The folder stands last in English and first in Japanese, so
  // its place comes from the text of the message and not from the call.
  const std::array<Case, 2> cases{{
      {Language::kEnglish,
       {{LineKind::kPlain, "Searching C:\\写真\\"}, {LineKind::kFailure, "×Cannot read the file"}}},
      {Language::kJapanese,
       {{LineKind::kPlain, "C:\\写真\\を検索"}, {LineKind::kFailure, "×ファイルが読めません"}}},
  }};
  for (const Case& c : cases) {
    const test::ScopedLanguage language(c.language);
    EXPECT_EQ(TextLanguage(), c.language);
    // A new sink for each language, or the second comparison would also see the first language's
    // lines.
    Sink sink;
    Log(sink, Message::kFolderSearched, {"C:\\写真\\"});
    Log(sink, Message::kCannotRead);
    EXPECT_EQ(sink.lines, c.lines);
  }
  // Later tests in the same process that pass no language, such as
  // ArgumentsTakeTheirPlacesInOrder, expect Japanese texts.
  EXPECT_EQ(TextLanguage(), Language::kJapanese);
}

TEST(LogTest, ArgumentsTakeTheirPlacesInOrder) {
  struct Case {
    Message message;
    std::initializer_list<std::string_view> args;
    const char* text;
    LineKind kind;
  };
  using enum LineKind;
  // With two arguments the first fills the left place: "2020/01/02 3:04:06" and "2008/10/30" give
  // "2020/01/02 3:04:06 -> 2008/10/30". Swapped, the line would still look right but tell the
  // change backwards.
  const std::array<Case, 7> cases{{
      {Message::kFileName, {"IMG_0001.JPG"}, "IMG_0001.JPG", kPlain},
      {Message::kFolderSearched, {"/photos/2008/"}, "/photos/2008/を検索", kPlain},
      {Message::kDateChanged,
       {"2020/01/02 3:04:06", "2008/10/30"},
       "2020/01/02 3:04:06 -> 2008/10/30",
       kPlain},
      {Message::kFailedWith,
       {"日付に変換できない値が渡されました"},
       "×日付に変換できない値が渡されました",
       kFailure},
      // A "%s" inside an argument is the argument's own text, never filled in again.
      {Message::kNotADateTime, {"%s%s"}, "'%s%s' は日付または時刻ではありません", kFailure},
      {Message::kCannotWriteSettings,
       {"/home/me/.config/shotdater.ini"},
       "/home/me/.config/shotdater.ini に書き込めません",
       kFailure},
      {Message::kZoneNotLoaded,
       {":Asia/Tokyo"},
       "タイムゾーン「:Asia/Tokyo」のデータが読めません",
       kFailure},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(MessageText(c.message, c.args), c.text);
    EXPECT_EQ(KindOf(c.message), c.kind) << c.text;
  }
}

// An argument too many or too few is a fault of the caller: a path or a time would be missing
// from the line, or "%s" would stand in it.
TEST(LogTest, TheWrongNumberOfArgumentsThrows) {
  struct Case {
    Message message;
    std::initializer_list<std::string_view> args;
  };
  // Both directions are covered: kCannotOpen takes no argument and gets one, kFileName takes one
  // and gets none and then two, kDateChanged takes two and gets one.
  const std::array<Case, 4> cases{{
      {Message::kCannotOpen, {"IMG_0001.JPG"}},
      {Message::kFileName, {}},
      {Message::kFileName, {"a", "b"}},
      {Message::kDateChanged, {"2008/10/30"}},
  }};
  // EXPECT_THROW also accepts classes derived from std::logic_error. The number printed on a
  // failure is the count of arguments given.
  for (const Case& c : cases) {
    EXPECT_THROW(MessageText(c.message, c.args), std::logic_error) << c.args.size();
  }
}

// A name that would forge a line, move a terminal's cursor or break the log's UTF-8 reaches the
// sink escaped, byte for byte, in both languages; the message's own text is untouched.
TEST(LogTest, NamesReachTheSinkEscaped) {
  class Lines final : public LineSink {
   public:
    void AppendLine(LineKind, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } sink;
  const test::ScopedLanguage english(Language::kEnglish);
  // The literal is split after \x97 because a hex escape takes in every hex digit that follows,
  // and the E of "Exif" is one. Written out raw, this name would show as three lines, the second
  // reading "×Exif" like a failure of the program.
  Log(sink, Message::kFileName,
      {"IMG_A\n\xC3\x97"
       "Exif\nIMG_0001.JPG"});
  Log(sink, Message::kFolderSearched, {"/card/\x1b]0;x\x07\xFF/"});
  // Switches the language with the same sink and the same folder name, so the last two lines
  // differ only in the message's own words.
  UseLanguage(Language::kJapanese);
  Log(sink, Message::kFolderSearched, {"/card/\x1b]0;x\x07\xFF/"});
  // Each escape is visible text: the line feed becomes a backslash and an n, the byte 0xFF becomes
  // the four characters \xff. The "×" inside the name is valid UTF-8 and stays. The bytes after
  // the last slash are を検索, the message's own text.
  const std::vector<std::string> expected{
      "IMG_A\\n\xC3\x97"
      "Exif\\nIMG_0001.JPG",
      "Searching /card/\\x1b]0;x\\x07\\xff/",
      "/card/\\x1b]0;x\\x07\\xff/\xE3\x82\x92\xE6\xA4\x9C\xE7\xB4\xA2",
  };
  EXPECT_EQ(sink.lines, expected);
}

TEST(LogTest, LogHandsTheLineWithItsKindToTheSink) {
  struct Sink : LineSink {
    std::vector<std::pair<LineKind, std::string>> lines;
    void AppendLine(LineKind kind, const std::string& text) override {
      lines.emplace_back(kind, text);
    }
  } sink;
  Log(sink, Message::kBackupFailed);
  Log(sink, Message::kFileName, {"a.jpg"});
  // ASSERT rather than EXPECT, since the lines below index the vector and would read past its end
  // if a line were missing.
  ASSERT_EQ(sink.lines.size(), 2u);
  // Only the kind is compared here, because this message's text depends on the chosen language; a
  // file name reads the same in both, so the next check can take the whole pair.
  EXPECT_EQ(sink.lines[0].first, LineKind::kWarning);
  EXPECT_EQ(sink.lines[1], std::make_pair(LineKind::kPlain, std::string("a.jpg")));
}

}  // namespace
}  // namespace shotdater
