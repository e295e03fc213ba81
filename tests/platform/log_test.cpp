#include "platform/log.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace shotdater {
namespace {

// Every text the log shows, spelled out here rather than taken from the code under test, with
// the kind that the command line's exit status and the windows go by.
TEST(LogTest, EveryMessageHasItsTextAndKind) {
  struct Case {
    Message message;
    const char* text;
    LineKind kind;
  };
  using enum LineKind;
  const std::array<Case, 16> cases{{
      {Message::kCannotOpen, "×ファイルが開けません", kFailure},
      {Message::kCannotRead, "×ファイルが読めません", kFailure},
      {Message::kNoExif, "×Exif情報がありません", kFailure},
      {Message::kNotJpeg, "×JPEGではありません", kFailure},
      {Message::kBadExif, "×Exif情報がおかしいです", kFailure},
      {Message::kNoDateJpeg, "×日付情報が見つかりません", kFailure},
      {Message::kNoDateCr2, "日付情報が見つかりません", kFailure},
      {Message::kReadFailedLater, "×ファイルが読めなくなりました", kFailure},
      {Message::kNotRaw, "×RAWデータではありません", kFailure},
      {Message::kNotHeif, "×HEIFではありません", kFailure},
      {Message::kFolderUnreadable, "×フォルダが読めません", kFailure},
      {Message::kBackupFailed, "バックアップの作成に失敗しましたが、処理を続けます", kWarning},
      {Message::kCannotSetDate, "×日付が変更できません", kFailure},
      {Message::kNoFileDate, "日付に変換できない値が渡されました", kFailure},
      {Message::kWarnNoKind, "変換する種類を選択してください", kWarning},
      {Message::kWarnNoKindTitle, "変換エラー", kWarning},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(MessageText(c.message), c.text);
    EXPECT_EQ(KindOf(c.message), c.kind) << c.text;
  }
}

// The two dates of kDateChanged differ in form, so swapped arguments would show. The kFailedWith
// row puts the "×" before the text of kNoFileDate, which has none of its own.
TEST(LogTest, ArgumentsTakeTheirPlacesInOrder) {
  struct Case {
    Message message;
    std::initializer_list<std::string_view> args;
    const char* text;
    LineKind kind;
  };
  using enum LineKind;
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
  // Both directions are covered: one argument for a text with no place, none and two for a text
  // with one place, and one for a text with two.
  const std::array<Case, 4> cases{{
      {Message::kCannotOpen, {"IMG_0001.JPG"}},
      {Message::kFileName, {}},
      {Message::kFileName, {"a", "b"}},
      {Message::kDateChanged, {"2008/10/30"}},
  }};
  for (const Case& c : cases) {
    // EXPECT_THROW also accepts classes derived from std::logic_error. The count printed on
    // failure helps to tell the rows apart.
    EXPECT_THROW(MessageText(c.message, c.args), std::logic_error) << c.args.size();
  }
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
  // An assertion rather than an expectation, since the lines below index the vector and must not
  // run when it is shorter.
  ASSERT_EQ(sink.lines.size(), 2u);
  // The text of this line depends on the language, so its kind alone is compared; a file name
  // reads the same in both.
  EXPECT_EQ(sink.lines[0].first, LineKind::kWarning);
  EXPECT_EQ(sink.lines[1], std::make_pair(LineKind::kPlain, std::string("a.jpg")));
}

}  // namespace
}  // namespace shotdater
