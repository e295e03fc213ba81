#include "platform/log.h"

#include <array>
#include <stdexcept>
#include <string>

namespace shotdater {

namespace {

struct MessageEntry {
  Message message;
  LineKind kind;
  std::string_view text;
};

using enum LineKind;
constexpr std::array kMessages = {
    MessageEntry{Message::kFileName, kPlain, "%s"},
    MessageEntry{Message::kFolderSearched, kPlain, "%sを検索"},
    MessageEntry{Message::kWarnNoKind, kWarning, "変換する種類を選択してください"},
    MessageEntry{Message::kWarnNoKindTitle, kWarning, "変換エラー"},
    MessageEntry{Message::kFailedWith, kFailure, "×%s"},
    MessageEntry{Message::kFolderUnreadable, kFailure, "×フォルダが読めません"},
    MessageEntry{Message::kCannotOpen, kFailure, "×ファイルが開けません"},
    MessageEntry{Message::kCannotRead, kFailure, "×ファイルが読めません"},
    MessageEntry{Message::kNoExif, kFailure, "×Exif情報がありません"},
    MessageEntry{Message::kNotJpeg, kFailure, "×JPEGではありません"},
    MessageEntry{Message::kBadExif, kFailure, "×Exif情報がおかしいです"},
    MessageEntry{Message::kNoDateJpeg, kFailure, "×日付情報が見つかりません"},
    // The CR2 reader's line has no "×", yet the file is left as it was all the same.
    MessageEntry{Message::kNoDateCr2, kFailure, "日付情報が見つかりません"},
    MessageEntry{Message::kReadFailedLater, kFailure, "×ファイルが読めなくなりました"},
    MessageEntry{Message::kNotRaw, kFailure, "×RAWデータではありません"},
    MessageEntry{Message::kNotHeif, kFailure, "×HEIFではありません"},
    MessageEntry{Message::kBackupFailed, kWarning,
                 "バックアップの作成に失敗しましたが、処理を続けます"},
    MessageEntry{Message::kDateChanged, kPlain, "%s -> %s"},
    MessageEntry{Message::kCannotSetDate, kFailure, "×日付が変更できません"},
    MessageEntry{Message::kNoFileDate, kFailure, "日付に変換できない値が渡されました"},
    MessageEntry{Message::kNotADateTime, kFailure, "'%s' は日付または時刻ではありません"},
    MessageEntry{Message::kCannotWriteSettings, kFailure, "%s に書き込めません"},
    MessageEntry{Message::kZoneNotLoaded, kFailure, "タイムゾーン「%s」のデータが読めません"},
};

// The table is in the order of the enumeration, so a message is its own index.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<std::size_t>(kMessages[i].message) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kMessages must list every message in the order of Message");

const MessageEntry& Entry(Message message) {
  return kMessages[static_cast<std::size_t>(message)];
}

}  // namespace

LineKind KindOf(Message message) {
  return Entry(message).kind;
}

std::string MessageText(Message message, std::initializer_list<std::string_view> args) {
  const std::string_view format = Entry(message).text;
  std::size_t places = 0;
  for (std::size_t at = format.find("%s"); at != std::string_view::npos;
       at = format.find("%s", at + 2)) {
    ++places;
  }
  if (places != args.size()) {
    throw std::logic_error("MessageText: " + std::to_string(args.size()) +
                           " arguments for a text with " + std::to_string(places) + " places");
  }
  std::string text;
  const std::string_view* arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (arg != args.end()) text.append(*arg++);
      ++i;
    } else {
      text.push_back(format[i]);
    }
  }
  return text;
}

void Log(LineSink& sink, Message message, std::initializer_list<std::string_view> args) {
  sink.AppendLine(KindOf(message), MessageText(message, args));
}

}  // namespace shotdater
