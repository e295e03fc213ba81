/*
 * Keeps every message text in Japanese and English in one table and turns a message with its
 * arguments into a finished line. The table is indexed by the enumeration's own value, so
 * static_asserts prove its order, its length and the agreement of both languages while compiling.
 * Log takes the kind and the text from the same entry and hands both to the sink. The language set
 * by UseLanguage is the only state that changes, and it decides every text made without naming a
 * language.
 */
#include "platform/log.h"

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

namespace shotdater {

namespace {

// The views point at string literals, which live as long as the program. "%s" is the only
// placeholder and is filled strictly in the order of the arguments, so a translation must name
// them in the same order as the other language.
struct MessageEntry {
  Message message;
  LineKind kind;
  std::string_view japanese;
  std::string_view english;
};

using enum LineKind;
// The array's length is deduced from the rows, so that a row left out shows as a shorter table
// instead of an empty entry at its end.
constexpr std::array kMessages = {
    MessageEntry{Message::kFileName, kPlain, "%s", "%s"},
    MessageEntry{Message::kFolderSearched, kPlain, "%sを検索", "Searching %s"},
    MessageEntry{Message::kWarnNoKind, kWarning, "変換する種類を選択してください",
                 "Choose the kinds of file to change"},
    MessageEntry{Message::kWarnNoKindTitle, kWarning, "変換エラー", "Conversion error"},
    MessageEntry{Message::kFailedWith, kFailure, "×%s", "×%s"},
    MessageEntry{Message::kFolderUnreadable, kFailure, "×フォルダが読めません",
                 "×Cannot read the folder"},
    MessageEntry{Message::kCannotOpen, kFailure, "×ファイルが開けません", "×Cannot open the file"},
    MessageEntry{Message::kCannotRead, kFailure, "×ファイルが読めません", "×Cannot read the file"},
    MessageEntry{Message::kNoExif, kFailure, "×Exif情報がありません", "×No Exif information"},
    MessageEntry{Message::kNotJpeg, kFailure, "×JPEGではありません", "×Not a JPEG file"},
    MessageEntry{Message::kBadExif, kFailure, "×Exif情報がおかしいです", "×Bad Exif information"},
    MessageEntry{Message::kNoDateJpeg, kFailure, "×日付情報が見つかりません", "×No date found"},
    // The CR2 reader's line has no "×", yet the file is left as it was all the same.
    MessageEntry{Message::kNoDateCr2, kFailure, "日付情報が見つかりません", "No date found"},
    MessageEntry{Message::kReadFailedLater, kFailure, "×ファイルが読めなくなりました",
                 "×The file could no longer be read"},
    MessageEntry{Message::kNotRaw, kFailure, "×RAWデータではありません", "×Not RAW data"},
    MessageEntry{Message::kNotHeif, kFailure, "×HEIFではありません", "×Not a HEIF file"},
    MessageEntry{Message::kBackupFailed, kWarning,
                 "バックアップの作成に失敗しましたが、処理を続けます",
                 "Backup failed, but processing goes on"},
    MessageEntry{Message::kDateChanged, kPlain, "%s -> %s", "%s -> %s"},
    MessageEntry{Message::kCannotSetDate, kFailure, "×日付が変更できません",
                 "×Cannot change the date"},
    MessageEntry{Message::kNoFileDate, kFailure, "日付に変換できない値が渡されました",
                 "Value cannot be converted to a date"},
    MessageEntry{Message::kNotADateTime, kFailure, "'%s' は日付または時刻ではありません",
                 "'%s' is not a date or time"},
    MessageEntry{Message::kCannotWriteSettings, kFailure, "%s に書き込めません",
                 "Cannot write to %s"},
    MessageEntry{Message::kZoneNotLoaded, kFailure, "タイムゾーン「%s」のデータが読めません",
                 "Cannot read the data of time zone \"%s\""},
    MessageEntry{Message::kCannotCreateWindow, kFailure, "ウィンドウを作成できません",
                 "Cannot create the window"},
    MessageEntry{Message::kUnexpectedError, kFailure, "予期しないエラーが発生しました: %s",
                 "Unexpected error: %s"},
    MessageEntry{Message::kUnknownError, kFailure, "予期しないエラーが発生しました",
                 "Unexpected error"},
    MessageEntry{Message::kCaptionExit, kPlain, "終了", "Exit"},
    MessageEntry{Message::kCaptionSubDir, kPlain, "サブディレクトリも検索", "Search subfolders"},
    MessageEntry{Message::kCaptionJpg, kPlain, "JPEG/HEIFファイル(*.JPG,*.HEIC,*.HIF)を変更",
                 "Change JPEG/HEIF files (*.JPG,*.HEIC,*.HIF)"},
    MessageEntry{Message::kCaptionRaw, kPlain, "RAWファイル(*.CR2,*.CR3)を変更",
                 "Change RAW files (*.CR2,*.CR3)"},
    MessageEntry{Message::kCaptionBackup, kPlain, "バックアップを作成する", "Make backups"},
    MessageEntry{Message::kNotAKind, kPlain, "%s は変更する種類のファイルではありません",
                 "%s is not of a kind chosen to change"},
    MessageEntry{Message::kDropSeparator, kPlain, "----------------------------------------",
                 "----------------------------------------"},
    MessageEntry{Message::kSummary, kPlain, "変更 %s 件、失敗 %s 件、変更なし %s 件",
                 "%s changed, %s failed, %s unchanged"},
    MessageEntry{Message::kSummaryStopped, kPlain,
                 "中止しました。変更 %s 件、失敗 %s 件、変更なし %s 件。残りは元のままです",
                 "Stopped: %s changed, %s failed, %s unchanged; the rest are left as they were"},
    MessageEntry{Message::kCaptionStop, kPlain, "中止", "Stop"},
    MessageEntry{Message::kCaptionProgress, kPlain, "%s - %s 件処理済み", "%s - %s photos done"},
    MessageEntry{Message::kMenuCopy, kPlain, "コピー(&C)", "&Copy"},
    MessageEntry{Message::kMenuSelectAll, kPlain, "すべて選択(&A)", "Select &All"},
    MessageEntry{Message::kMenuSaveLog, kPlain, "ログを保存(&S)...\tCtrl+S",
                 "&Save Log...\tCtrl+S"},
    MessageEntry{Message::kSaveLogTitle, kPlain, "ログを保存", "Save Log"},
    MessageEntry{Message::kSaveLogFilter, kPlain, "テキストファイル (*.txt)", "Text files (*.txt)"},
    MessageEntry{Message::kNoBackup, kFailure, "×バックアップがありません", "×No backup"},
    MessageEntry{Message::kBackupDiffers, kFailure,
                 "×バックアップと内容が違うため、そのままにします",
                 "×Differs from its backup: left as it is"},
};

// The table is in the order of the enumeration, so a message is its own index.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    // With the row of kWarnNoKind left out, index 2 would hold kWarnNoKindTitle, whose value is 3,
    // and the build stops.
    if (static_cast<std::size_t>(kMessages[i].message) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kMessages must list every message in the order of Message");
// The order check alone passes when rows are missing at the end; this one ties the length to the
// last message. An enumerator added after kBackupDiffers has to take its place here, or its
// missing row goes unnoticed.
static_assert(kMessages.size() == static_cast<std::size_t>(Message::kBackupDiffers) + 1,
              "kMessages must list every message");

// Counts the "%s" in a text, going on two bytes after each one found: "%s -> %s" has them at 0 and
// 6, which gives 2.
constexpr std::size_t Places(std::string_view text) {
  std::size_t places = 0;
  for (std::size_t at = text.find("%s"); at != std::string_view::npos;
       at = text.find("%s", at + 2)) {
    ++places;
  }
  return places;
}

// Both languages say the same: each text is there, with the same arguments, and a line that
// begins with "×" in one begins with it in the other, so that the kinds read alike.
constexpr bool BothLanguagesAlike() {
  constexpr std::string_view kCross = "×";
  for (const MessageEntry& entry : kMessages) {
    if (entry.japanese.empty() || entry.english.empty()) return false;
    // Callers pass the same arguments whatever the language, so a differing count would make
    // MessageText throw in one language only.
    if (Places(entry.japanese) != Places(entry.english)) return false;
    if (entry.japanese.starts_with(kCross) != entry.english.starts_with(kCross)) return false;
  }
  return true;
}
static_assert(BothLanguagesAlike(), "every message needs its Japanese and its English text");

// Atomic, so that one thread may change the language while another makes texts. Japanese until
// UseLanguage is called.
std::atomic<Language> textLanguage{Language::kJapanese};

// Looks nothing up and checks no range: the message must be one of the enumerators, for which the
// assertions above prove the index right.
const MessageEntry& Entry(Message message) {
  return kMessages[static_cast<std::size_t>(message)];
}

}  // namespace

LineKind KindOf(Message message) {
  return Entry(message).kind;
}

void UseLanguage(Language language) {
  // Relaxed order is enough, since no other data is published together with the language.
  textLanguage.store(language, std::memory_order_relaxed);
}

Language TextLanguage() {
  return textLanguage.load(std::memory_order_relaxed);
}

std::string MessageText(Message message, std::initializer_list<std::string_view> args) {
  // The language is read once here and passed on, so a text is in one language throughout even
  // when UseLanguage runs meanwhile.
  return MessageText(message, TextLanguage(), args);
}

std::string MessageText(Message message, Language language,
                        std::initializer_list<std::string_view> args) {
  const MessageEntry& entry = Entry(message);
  const std::string_view format = language == Language::kJapanese ? entry.japanese : entry.english;
  const std::size_t places = Places(format);
  // A wrong number of arguments is a mistake in the calling code, so it throws instead of giving a
  // text with gaps.
  if (places != args.size()) {
    throw std::logic_error("MessageText: " + std::to_string(args.size()) +
                           " arguments for a text with " + std::to_string(places) + " places");
  }
  // An upper bound that still counts the placeholders, so the appends below need no further
  // allocation: "Searching %s" (12 bytes) with "a/b" (3) reserves 15 for a text of 13.
  std::size_t size = format.size();
  for (const std::string_view arg : args) size += arg.size();
  std::string text;
  text.reserve(size);
  const std::string_view* arg = args.begin();
  std::size_t from = 0;
  // Searches the format, never the text built so far, so a file name that itself contains "%s" is
  // copied as it is.
  for (std::size_t place = format.find("%s"); place != std::string_view::npos;
       place = format.find("%s", from)) {
    text.append(format.substr(from, place - from));
    if (arg != args.end()) text.append(*arg++);
    from = place + 2;
  }
  // What follows the last placeholder, or the whole format when it has none, as from is then still
  // 0.
  text.append(format.substr(from));
  return text;
}

// The text is complete before the sink is called, so when MessageText throws, no line is appended.
void Log(LineSink& sink, Message message, std::initializer_list<std::string_view> args) {
  sink.AppendLine(KindOf(message), MessageText(message, args));
}

}  // namespace shotdater
