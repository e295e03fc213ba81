#pragma once
// A small Windows-style initialisation file: "[Section]" lines and "key=value" lines.

#include <optional>
#include <string>
#include <vector>

#include "app/ini_text.h"

namespace shotdater {

class TIniFile {
 public:
  // Reads the file once; a missing or unreadable file reads as empty.
  explicit TIniFile(std::string path);

  // The value of a key as a signed 32-bit integer: optionally signed decimal digits, or hex digits
  // after "$", "x", "X", "0x" or "0X". Missing key, empty value or any other text: the default.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // The value's text as the system's reader gives it (trimmed, matching quotes taken off, cut to
  // the reader's buffer); nothing for a missing key.
  std::optional<std::string> ReadString(const std::string& section, const std::string& key) const;

  // Sets the decimal text of value: replaces the key's line in place, or appends the key at the
  // end of its section (creating the section at the end of the file when missing); other lines
  // stay as they are. Only the text read is changed, until UpdateFile.
  void SetInteger(const std::string& section, const std::string& key, int value);
  // The same with a text of the caller's.
  void SetString(const std::string& section, const std::string& key, const std::string& text);
  // Writes the whole file, durably, once. A refused write, or a file that was there but could
  // not be read, throws EIniFileException("<path> に書き込めません") and leaves the file as it was.
  void UpdateFile();
  // SetInteger or SetString, then UpdateFile.
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteString(const std::string& section, const std::string& key, const std::string& text);

 private:
  // One line of the file without its line end, and the line end it had: "\r\n", "\n", "\r",
  // or none for the last line.
  struct Line {
    std::string text;
    std::string end;
  };

  std::string path_;
  IniText file_;  // the encoding and mark of the file as read; its text lives in lines_
  std::vector<Line> lines_;
  bool unreadable_ = false;  // there, but not read: never to be written over
};

}  // namespace shotdater
