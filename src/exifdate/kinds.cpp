#include "exifdate/kinds.h"

#include <algorithm>
#include <array>

#include "exifdate/exifdate.h"
#include "platform/paths.h"

namespace shotdater {

namespace {

// The JPEG box covers a camera's processed image, JPEG or, from phones and from cameras that
// shoot HDR, HEIF; the RAW box Canon's raw files of both generations.
constexpr std::array kKinds{
    FileKind{".JPG", Option::kJpg, &ReadJpegDate},  FileKind{".JPEG", Option::kJpg, &ReadJpegDate},
    FileKind{".HEIC", Option::kJpg, &ReadHeifDate}, FileKind{".HEIF", Option::kJpg, &ReadHeifDate},
    FileKind{".HIF", Option::kJpg, &ReadHeifDate},  FileKind{".CR2", Option::kRaw, &ReadCr2Date},
    FileKind{".CR3", Option::kRaw, &ReadCr3Date},
};

// Every extension in the table is ASCII, so no other letter can match one: the system's case
// rules are never asked.
bool SameAsciiUpper(std::string_view text, std::string_view upper) {
  return std::equal(text.begin(), text.end(), upper.begin(), upper.end(), [](char c, char u) {
    return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == u;
  });
}

}  // namespace

std::span<const FileKind> FileKinds() {
  return kKinds;
}

const FileKind* KindOfName(std::string_view name) {
  const std::string_view extension = FileExtOf(name);
  for (const FileKind& kind : kKinds) {
    if (SameAsciiUpper(extension, kind.extension)) return &kind;
  }
  return nullptr;
}

}  // namespace shotdater
