#include "exifdate/kinds.h"

#include <algorithm>
#include <array>

#include "exifdate/exifdate.h"
#include "exifdate/movie_reader.h"
#include "exifdate/still_readers.h"
#include "platform/paths.h"

namespace shotdater {

namespace {

// The JPEG box covers processed images: a camera's JPEG (and MPO, a JPEG with more images after
// it), HEIF and AVIF from phones and cameras that shoot HDR, and what editors and the web save:
// TIFF, PNG, WebP, JPEG XL. The RAW box covers every maker's raw files; the movie box the movies
// of phones and cameras, Canon's cinema raw CRM among them.
constexpr std::array kKinds{
    FileKind{".JPG", Option::kJpg, &ReadJpegDate},
    FileKind{".JPEG", Option::kJpg, &ReadJpegDate},
    FileKind{".MPO", Option::kJpg, &ReadJpegDate},
    FileKind{".HEIC", Option::kJpg, &ReadHeifDate},
    FileKind{".HEIF", Option::kJpg, &ReadHeifDate},
    FileKind{".HIF", Option::kJpg, &ReadHeifDate},
    FileKind{".AVIF", Option::kJpg, &ReadHeifDate},
    FileKind{".TIF", Option::kJpg, &ReadTiffImageDate},
    FileKind{".TIFF", Option::kJpg, &ReadTiffImageDate},
    FileKind{".PNG", Option::kJpg, &ReadPngDate},
    FileKind{".WEBP", Option::kJpg, &ReadWebpDate},
    FileKind{".JXL", Option::kJpg, &ReadJxlDate},
    FileKind{".CR2", Option::kRaw, &ReadCr2Date},
    FileKind{".CR3", Option::kRaw, &ReadCr3Date},
    FileKind{".CRW", Option::kRaw, &ReadCrwDate},
    // TIFF structures from their first byte, each maker's header accepted for every one.
    FileKind{".NEF", Option::kRaw, &ReadTiffRawDate},  // Nikon
    FileKind{".NRW", Option::kRaw, &ReadTiffRawDate},
    FileKind{".ARW", Option::kRaw, &ReadTiffRawDate},  // Sony
    FileKind{".SR2", Option::kRaw, &ReadTiffRawDate},
    FileKind{".SRF", Option::kRaw, &ReadTiffRawDate},
    FileKind{".DNG", Option::kRaw, &ReadTiffRawDate},  // Adobe's, and every maker's and phone's
    FileKind{".ORF", Option::kRaw, &ReadTiffRawDate},  // Olympus, OM System
    FileKind{".RW2", Option::kRaw, &ReadTiffRawDate},  // Panasonic, Leica
    FileKind{".RWL", Option::kRaw, &ReadTiffRawDate},
    FileKind{".PEF", Option::kRaw, &ReadTiffRawDate},  // Pentax
    FileKind{".SRW", Option::kRaw, &ReadTiffRawDate},  // Samsung
    FileKind{".3FR", Option::kRaw, &ReadTiffRawDate},  // Hasselblad
    FileKind{".FFF", Option::kRaw, &ReadTiffRawDate},
    FileKind{".IIQ", Option::kRaw, &ReadTiffRawDate},  // Phase One
    FileKind{".ERF", Option::kRaw, &ReadTiffRawDate},  // Epson
    FileKind{".MEF", Option::kRaw, &ReadTiffRawDate},  // Mamiya
    FileKind{".MOS", Option::kRaw, &ReadTiffRawDate},  // Leaf
    FileKind{".KDC", Option::kRaw, &ReadTiffRawDate},  // Kodak
    FileKind{".DCR", Option::kRaw, &ReadTiffRawDate},
    FileKind{".GPR", Option::kRaw, &ReadTiffRawDate},  // GoPro
    FileKind{".RAF", Option::kRaw, &ReadRafDate},      // Fujifilm
    FileKind{".MRW", Option::kRaw, &ReadMrwDate},      // Minolta
    FileKind{".MP4", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
    FileKind{".MOV", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
    FileKind{".M4V", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
    FileKind{".3GP", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
    FileKind{".3G2", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
    FileKind{".CRM", Option::kMovie, &ReadMovieDateUtc, &ReadMovieDateLocal},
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
