#include "app/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/exception.h"
#include "base/texts.h"
#include "platform/text_file.h"

namespace shotdater {

namespace {

// The system's reader hands a value over in a buffer of 2,048 characters.
constexpr std::size_t kValueMax = 2047;

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key and value of a "key=value" line, both trimmed.
bool SplitKey(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  // A value in matching quotes reads without them, as the system's reader has it.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return true;
}

// The number in a value text, or nothing when the text is no 32-bit integer.
std::optional<int> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // Decimal must fit a signed 32-bit number; hex may use all 32 bits, $FFFFFFFF being -1.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t value = 0;
  for (const char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  auto bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

// The first kValueMax characters of a value.
std::string_view Cut(std::string_view value) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters++ == kValueMax) return value.substr(0, i);
  }
  return value;
}

// Whether something is at the path, or it cannot be told.
bool MayExist(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                 error) ||
         error;
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
  std::string contents;
  if (!ReadWholeFile(path_, contents)) {
    // A file that is there but cannot be read must not lose its contents to a rewrite.
    unreadable_ = MayExist(path_);
    return;
  }
  if (contents.empty()) return;
  file_ = DecodeIniText(contents);
  // A line ends at "\r\n", "\n" or "\r", as the system's reader has it; each line keeps its
  // own end, so that the lines the program does not change are written back byte for byte.
  const std::string& text = file_.text;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    const std::size_t endLength = text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    lines_.push_back({text.substr(start, i - start), text.substr(i, endLength)});
    i += endLength - 1;
    start = i + 1;
  }
  lines_.push_back({text.substr(start), ""});
  file_.text.clear();
}

std::optional<std::string> TIniFile::ReadString(const std::string& section,
                                                const std::string& key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i].text;
    if (const auto name = SectionName(line)) {
      // Only the first section of the name counts.
      if (inSection) break;
      inSection = SameName(*name, section);
      continue;
    }
    std::string_view lineKey, value;
    if (inSection && SplitKey(line, lineKey, value) && SameName(lineKey, key)) {
      return std::string(Cut(value));
    }
  }
  return std::nullopt;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  const std::optional<std::string> value = ReadString(section, key);
  return value ? ParseInteger(*value).value_or(defaultValue) : defaultValue;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  SetInteger(section, key, value);
  UpdateFile();
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& text) {
  SetString(section, key, text);
  UpdateFile();
}

void TIniFile::SetInteger(const std::string& section, const std::string& key, int value) {
  SetString(section, key, std::to_string(value));
}

void TIniFile::SetString(const std::string& section, const std::string& key,
                         const std::string& text) {
  // New lines end as the file's first line does; in a file without line ends, as the system's.
  const std::string end = lines_.empty() || lines_.front().end.empty() ? std::string(kSystemLineEnd)
                                                                       : lines_.front().end;

  std::optional<std::size_t> sectionLine;
  std::size_t insertAt = 0;  // after the section's last non-empty line
  bool replaced = false;
  for (std::size_t i = 0; i < lines_.size() && !replaced; ++i) {
    const std::string_view line = lines_[i].text;
    if (const auto name = SectionName(line)) {
      if (sectionLine) break;
      if (SameName(*name, section)) {
        sectionLine = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (!sectionLine) continue;
    std::string_view lineKey, oldValue;
    if (SplitKey(line, lineKey, oldValue) && SameName(lineKey, key)) {
      // The line keeps its indent, its key's spelling and its line end; the value changes.
      std::string& raw = lines_[i].text;
      const auto keyEnd = static_cast<std::size_t>(lineKey.data() + lineKey.size() - raw.data());
      raw = raw.substr(0, keyEnd) + "=" + text;
      replaced = true;
    } else if (!Trim(line).empty()) {
      insertAt = i + 1;
    }
  }

  if (!replaced) {
    // New lines always go before the file's last element, so that each gets a line end; a
    // file whose last line had none gets one first.
    if (lines_.empty() || !lines_.back().text.empty()) {
      if (!lines_.empty()) lines_.back().end = end;
      lines_.push_back({"", ""});
    }
    std::vector<Line> added;
    if (!sectionLine) {
      insertAt = lines_.size() - 1;
      added.push_back({"[" + section + "]", end});
    }
    added.push_back({key + "=" + text, end});
    insertAt = std::min(insertAt, lines_.size() - 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(),
                  added.end());
  }
}

void TIniFile::UpdateFile() {
  IniText contents = file_;
  for (const Line& line : lines_) contents.text += line.text + line.end;
  if (!unreadable_ && WriteWholeFile(path_, EncodeIniText(contents))) return;
  throw EIniFileException(MessageText(Message::kCannotWriteSettings, {path_}));
}

}  // namespace shotdater
