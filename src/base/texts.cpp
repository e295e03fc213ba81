/*
 * Keeps a compile-time table of each message's kind and its Japanese and English text, and builds
 * finished lines from it. Static assertions prove that the table follows the enumeration, so a
 * lookup is plain indexing. MessageText fills in the arguments as they are given; Log first
 * escapes them, then passes the filled text and the message's kind to the sink. The one piece of
 * shared mutable state is the current language, which is read anew for each text unless the caller
 * names a language.
 */
#include "base/texts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

#include "base/utf8.h"

namespace shotdater {

namespace {

// The views point into string literals, which live as long as the program, so an entry can be
// copied or referred to without any question of ownership.
struct MessageEntry {
  Message message;
  LineKind kind;
  std::string_view japanese;
  std::string_view english;
};

using enum LineKind;
// The array takes its size from this list, which is what gives the size assertion below its
// meaning. A new message needs its entry at the same position as in the enumeration, or the build
// stops.
constexpr std::array kMessages = {
    MessageEntry{Message::kFileName, kPlain, "%s", "%s"},
    MessageEntry{Message::kFolderSearched, kPlain, "%sを検索", "Searching %s"},
    MessageEntry{Message::kWarnNoKind, kWarning, "変換する種類を選択してください",
                 "Choose the kinds of file to change"},
    MessageEntry{Message::kWarnNoKindTitle, kWarning, "変換エラー", "Conversion error"},
    MessageEntry{Message::kFailedWith, kFailure, "×%s", "×%s"},
    MessageEntry{Message::kFolderUnreadable, kFailure, "×フォルダが読めません",
                 "×Cannot read the folder"},
    MessageEntry{Message::kFolderReplaced, kFailure, "×検索中にフォルダが置き換えられました",
                 "×The folder was replaced while it was searched"},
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
    MessageEntry{Message::kNotTiff, kFailure, "×TIFFではありません", "×Not a TIFF file"},
    MessageEntry{Message::kNotPng, kFailure, "×PNGではありません", "×Not a PNG file"},
    MessageEntry{Message::kNotWebp, kFailure, "×WebPではありません", "×Not a WebP file"},
    MessageEntry{Message::kNotJxl, kFailure, "×JPEG XLではありません", "×Not a JPEG XL file"},
    MessageEntry{Message::kNotMovie, kFailure, "×動画ファイルではありません", "×Not a movie file"},
    MessageEntry{Message::kBackupFailed, kWarning,
                 "バックアップの作成に失敗しましたが、処理を続けます",
                 "Backup failed, but processing goes on"},
    MessageEntry{Message::kDateChanged, kPlain, "%s -> %s", "%s -> %s"},
    MessageEntry{Message::kCannotSetDate, kFailure, "×日付が変更できません",
                 "×Cannot change the date"},
    MessageEntry{Message::kOldTimeNotKept, kFailure, "×元の日付に戻せません",
                 "×Cannot put back the old date"},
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
    MessageEntry{Message::kCaptionJpg, kPlain, "画像ファイル(JPEG,HEIF,PNG,TIFF…)を変更",
                 "Change image files (JPEG,HEIF,PNG,TIFF…)"},
    MessageEntry{Message::kCaptionRaw, kPlain, "RAWファイル(CR2,CR3,NEF,ARW…)を変更",
                 "Change RAW files (CR2,CR3,NEF,ARW…)"},
    MessageEntry{Message::kCaptionMovie, kPlain, "動画ファイル(*.MP4,*.MOV)を変更",
                 "Change movie files (*.MP4,*.MOV)"},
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
  // Entry relies on this: were two entries swapped, each of the two messages would silently show
  // the other's text and carry its kind.
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<std::size_t>(kMessages[i].message) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kMessages must list every message in the order of Message");
// The order check alone would accept a table that ends too early. The count comes from the last
// enumerator, so a message added after kBackupDiffers has to take its place in this line.
static_assert(kMessages.size() == static_cast<std::size_t>(Message::kBackupDiffers) + 1,
              "kMessages must list every message");

// Counts the places for arguments. The search resumes two bytes on, past the "%s" just found, so
// "%s -> %s" gives 2. There is no way to write a literal "%s" in a text: each one counts as a
// place.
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
  // The cross takes more than one byte in UTF-8, so it is compared as a string prefix and not as a
  // single char.
  constexpr std::string_view kCross = "×";
  for (const MessageEntry& entry : kMessages) {
    if (entry.japanese.empty() || entry.english.empty()) return false;
    // Formatted checks the argument count against the chosen language only. Equal counts here mean
    // that a call which works in one language cannot throw in the other.
    if (Places(entry.japanese) != Places(entry.english)) return false;
    if (entry.japanese.starts_with(kCross) != entry.english.starts_with(kCross)) return false;
  }
  return true;
}
static_assert(BothLanguagesAlike(), "every message needs its Japanese and its English text");

// Atomic, so that a thread may make a text while another sets the language. Relaxed order is
// enough because no other data is published through this value.
std::atomic<Language> textLanguage{Language::kJapanese};

// There is no range check: the assertions above make every enumerator a valid index, but a number
// cast to Message from elsewhere could read outside the table.
const MessageEntry& Entry(Message message) {
  return kMessages[static_cast<std::size_t>(message)];
}

// The message's text with args in its places.
std::string Formatted(Message message, Language language, const std::string_view* args,
                      std::size_t count) {
  const MessageEntry& entry = Entry(message);
  const std::string_view format = language == Language::kJapanese ? entry.japanese : entry.english;
  const std::size_t places = Places(format);
  // Checked before any text is built, so a wrong call yields no half-filled line. For example,
  // kDateChanged with one argument throws, as its text has two places.
  if (places != count) {
    throw std::logic_error("MessageText: " + std::to_string(count) + " arguments for a text with " +
                           std::to_string(places) + " places");
  }
  // An upper bound, since the "%s" marks are counted although they are not copied: "%s -> %s" with
  // two arguments of 19 bytes reserves 46 and uses 42. The text is thus built without growing
  // again.
  std::size_t size = format.size();
  for (std::size_t i = 0; i < count; ++i) size += args[i].size();
  std::string text;
  text.reserve(size);
  const std::string_view* arg = args;
  std::size_t from = 0;
  // The search runs over the format and not over the text built so far, so a "%s" inside an
  // argument, such as a file's name, is copied as it is and takes no later argument.
  for (std::size_t place = format.find("%s"); place != std::string_view::npos;
       place = format.find("%s", from)) {
    text.append(format.substr(from, place - from));
    // The count check above means that an argument is left at every place; the test keeps the
    // pointer within the arguments by itself.
    if (arg != args + count) text.append(*arg++);
    from = place + 2;
  }
  // What follows the last place, or the whole text when it has none, as with the captions that
  // take no argument.
  text.append(format.substr(from));
  return text;
}

}  // namespace

LineKind KindOf(Message message) {
  return Entry(message).kind;
}

void UseLanguage(Language language) {
  textLanguage.store(language, std::memory_order_relaxed);
}

Language TextLanguage() {
  return textLanguage.load(std::memory_order_relaxed);
}

std::string MessageText(Message message, std::initializer_list<std::string_view> args) {
  // The language is read at the time of the call, so a string made earlier keeps the language it
  // was made in.
  return MessageText(message, TextLanguage(), args);
}

std::string MessageText(Message message, Language language,
                        std::initializer_list<std::string_view> args) {
  return Formatted(message, language, args.begin(), args.size());
}

void Log(LineSink& sink, Message message, std::initializer_list<std::string_view> args) {
  // Names and paths come from whoever made the files: a line break or an escape sequence in one
  // must not forge a line or reach a terminal, and a stray byte must not make the log invalid.
  // Plain ASCII, as most names and every time are, is shown as it is at no cost.
  constexpr std::size_t kMostArgs = 4;
  // Has to come before the loop, which writes into arrays of this fixed size without a check. The
  // longest texts, such as kSummary, have three places; a text with more than four needs a larger
  // kMostArgs.
  if (args.size() > kMostArgs) throw std::logic_error("Log: more arguments than any message has");
  // Owns the escaped copies that the views in shown point to, so it must outlive the call to
  // Formatted. Its strings stay where they are while the loop runs, which keeps the earlier views
  // valid.
  std::array<std::string, kMostArgs> escaped;
  std::array<std::string_view, kMostArgs> shown;
  std::size_t count = 0;
  for (const std::string_view arg : args) {
    // The casts matter where char is signed: a byte from 0x80 up would otherwise compare as
    // negative. A Japanese name is therefore not plain and goes through EscapedForLog, which
    // returns its printable characters unchanged. An empty argument counts as plain.
    const bool plain = std::all_of(arg.begin(), arg.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (!plain) escaped[count] = EscapedForLog(arg);
    shown[count] = plain ? arg : std::string_view(escaped[count]);
    ++count;
  }
  // Only the arguments were escaped; the table's own text goes out as written. The kind comes from
  // the table, so the sink need not examine the text.
  sink.AppendLine(KindOf(message), Formatted(message, TextLanguage(), shown.data(), count));
}

}  // namespace shotdater
