#pragma once
// A card of photos that gives every kind of line the log knows, and those lines in both
// languages: for the tests that compare whole logs (photos in flight against one at a time, the
// windows against the command line, English against Japanese).

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_times.h"
#include "support/heif_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/summary_line.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater::test {

inline constexpr std::int64_t kMixedCardOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC

inline Bytes Patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> patch) {
  for (const std::uint8_t b : patch) bytes.at(at++) = b;
  return bytes;
}
inline Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// A card of photos with every outcome the log knows, in nested folders, the good photos many
// enough that workers finish them in all orders. Returns the paths to give the program: the
// card, one of its photos a second time, and a path that is not there.
inline std::vector<std::string> WriteMixedCard(const TempFolder& folder, const std::string& root) {
  const std::string dir = root + "/card/100CANON/";
  std::map<std::string, Bytes> files{
      {"empty.jpg", {}},
      {"noexif.jpg", Patched(MakeJpeg(), 6, {'X'})},
      {"notjpeg.jpg", Patched(MakeJpeg(), 1, {0xD9})},
      {"notheif.heic", MakeJpeg()},
      {"phone.HEIC", MakeHeif()},
      {"badexif.jpg", Patched(MakeJpeg(), 12, {'X', 'Y', 0, 42})},
      {"nodate.jpg", Patched(MakeJpeg(), 20, {0, 0})},
      {"later.jpg", Truncated(MakeJpeg(), 43)},  // the date's text cut by the file's end
      {"outside.jpg", Patched(MakeJpeg(), 30, {0xF4, 0xFF, 0xFF, 0x7F})},
      {"nodate.cr2", Patched(MakeCr2(), 16, {0, 0})},
      {"notraw.CR2", Patched(MakeCr2(), 8, {'c', 'r'})},
      {"zero.jpg", MakeJpeg("0000:00:00 00:00:00")},
      {"far.jpg", MakeJpeg("2150:01:01 00:00:00")},
      {"old.jpg", MakeJpeg()},
      {"readonly.jpg", MakeJpeg()},
      {"blocked.jpg", MakeJpeg()},
      {"notes.txt", MakeJpeg()},
  };
  for (int i = 0; i < 24; ++i) {
    const std::string n = std::to_string(1000 + i);
    files["IMG_" + n + (i % 3 == 0 ? ".CR2" : ".JPG")] =
        i % 3 == 0 ? MakeCr2("2008:10:30 17:03:" + n.substr(2))
                   : MakeJpeg("2008:10:30 17:03:" + n.substr(2));
    files["sub/IMG_" + n + ".jpeg"] = MakeJpeg();
    files["sub/deeper/IMG_" + n + ".JPG"] = MakeJpeg("2009:01:02 03:04:05");
  }
  for (const auto& [name, bytes] : files) {
    const std::string path = folder.Write(dir + name, bytes);
    SetMtimeUtc(path, kMixedCardOldUtc);
  }
  SetMtimeUtc(folder / (dir + "old.jpg"), 100000000);  // 1973: no file date
  EXPECT_TRUE(MakeReadOnly(folder / (dir + "readonly.jpg")));
  folder.MakeFolder(dir + "blocked_jpg.bak");  // the backup's name taken by a folder
  folder.MakeFolder(dir + "folder.jpg");       // a folder named like a photo
  // The same photo by a second name.
  std::filesystem::create_hard_link(U8Path(folder / (dir + "IMG_1001.JPG")),
                                    U8Path(folder / (dir + "sub/link.JPG")));
  return {folder / (root + "/card"), folder / (dir + "IMG_1002.JPG"),
          folder / (root + "/missing.jpg")};
}

// The card's lines that are the program's own texts, Japanese and English, spelled out here:
// each stands alone on its line in a log of the card (the folder's line ends in its word).
struct CardLine {
  std::string_view japanese;
  std::string_view english;
};
inline constexpr std::array<CardLine, 14> kMixedCardLines = {{
    {"×ファイルが開けません", "×Cannot open the file"},
    {"×ファイルが読めません", "×Cannot read the file"},
    {"×Exif情報がありません", "×No Exif information"},
    {"×JPEGではありません", "×Not a JPEG file"},
    {"×Exif情報がおかしいです", "×Bad Exif information"},
    {"×日付情報が見つかりません", "×No date found"},
    {"日付情報が見つかりません", "No date found"},
    {"×ファイルが読めなくなりました", "×The file could no longer be read"},
    {"×RAWデータではありません", "×Not RAW data"},
    {"×HEIFではありません", "×Not a HEIF file"},
    {"×'0000/00/00 00:00:00' は日付または時刻ではありません",
     "×'0000/00/00 00:00:00' is not a date or time"},
    {"×日付に変換できない値が渡されました", "×Value cannot be converted to a date"},
    {"×日付が変更できません", "×Cannot change the date"},
    {"バックアップの作成に失敗しましたが、処理を続けます", "Backup failed, but processing goes on"},
}};

// The lines of a log.
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// A Japanese log of the card as the English one must read: each of the card's lines in English,
// "<folder>を検索" as "Searching <folder>", the summary with its counts, every other line (names,
// times) as it is.
inline std::vector<std::string> InEnglish(const std::vector<std::string>& japanese) {
  constexpr std::string_view kSearched = "を検索";
  std::vector<std::string> english;
  for (const std::string& line : japanese) {
    std::string translated = line;
    for (const CardLine& known : kMixedCardLines) {
      if (line == known.japanese) translated = known.english;
    }
    if (line.ends_with(kSearched)) {
      translated = "Searching " + line.substr(0, line.size() - kSearched.size());
    }
    if (const std::optional<std::string> summary = SummaryInEnglish(line)) translated = *summary;
    english.push_back(translated);
  }
  return english;
}

// Each of the cards' folders written as "CARD" in every line of the logs, so that the logs of
// two cards alike read alike.
inline void WriteCardsAlike(std::initializer_list<std::vector<std::string>*> logs,
                            std::initializer_list<std::string> tops) {
  for (std::vector<std::string>* log : logs) {
    for (std::string& line : *log) {
      for (const std::string& top : tops) {
        for (std::size_t at; (at = line.find(top)) != std::string::npos;) {
          line.replace(at, top.size(), "CARD");
        }
      }
    }
  }
}

// The card's log in both languages: the Japanese one gives every kind of line, and the English
// one is the Japanese one in English, line for line.
inline void ExpectTheCardInBothLanguages(const std::vector<std::string>& japanese,
                                         const std::vector<std::string>& english) {
  for (const CardLine& line : kMixedCardLines) {
    EXPECT_NE(std::find(japanese.begin(), japanese.end(), line.japanese), japanese.end())
        << line.japanese;
  }
  EXPECT_EQ(english, InEnglish(japanese));
}

}  // namespace shotdater::test
