#pragma once
// The kinds of file the program treats, by extension: the option box that takes each in and the
// reader of its shot time. A new kind is a new row.

#include <span>
#include <string_view>

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater {

// The option check boxes of the main window. kJpg is the JPEG box, every processed image (JPEG,
// HEIF, AVIF, TIFF, PNG, WebP, JPEG XL); kRaw is the RAW box, every maker's raw files; kMovie the
// movie box, camera and phone movies.
enum class Option { kSubDir, kJpg, kRaw, kBackup, kMovie };

// A date reader: the shot time of the file its stream reads, or the message that ends it.
using PhotoReader = ReadResult (*)(ReadStream& stream);

struct FileKind {
  std::string_view extension;  // upper case, dot included
  Option box;
  PhotoReader reader;
  // Movies: the reader when the movie header's time is taken as local time, not UTC.
  PhotoReader localHeaderReader = nullptr;
};

// Every kind, in the order the option boxes stand.
std::span<const FileKind> FileKinds();
// The kind of a file name's extension, letter case of ASCII ignored; nullptr for none.
const FileKind* KindOfName(std::string_view name);

}  // namespace shotdater
