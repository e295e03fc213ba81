// The table of kinds: which extension names which kind, its box and its reader.

#include "exifdate/kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "exifdate/exifdate.h"
#include "exifdate/movie_reader.h"

namespace shotdater {
namespace {

TEST(KindOfName, TheExtensionInAnyAsciiCaseAndNothingElse) {
  struct Case {
    const char* name;
    const FileKind* kind;  // nullptr: none
  };
  const auto row = [](std::string_view extension) -> const FileKind* {
    for (const FileKind& kind : FileKinds()) {
      if (kind.extension == extension) return &kind;
    }
    return nullptr;
  };
  const std::array<Case, 16> cases{{
      {"IMG_0001.JPG", row(".JPG")},
      {"img_0001.jpg", row(".JPG")},
      {"a.JpEg", row(".JPEG")},
      {"b.heic", row(".HEIC")},
      {"c.Heif", row(".HEIF")},
      {"d.hif", row(".HIF")},
      {"e.cr2", row(".CR2")},
      {"f.CR3", row(".CR3")},
      {".jpg", row(".JPG")},
      {"photo.jpg.bak", nullptr},
      {"noext", nullptr},
      {"g.jp", nullptr},
      {"h.jpgx", nullptr},
      // Letters beyond ASCII never match, even where a locale's upper case would make them
      // ASCII (the dotless i of Turkish is I in capitals; full-width letters stay full-width).
      {"i.he\xC4\xB1"
       "c",
       nullptr},
      {"j.\xEF\xBD\x8A\xEF\xBD\x90\xEF\xBD\x87", nullptr},
      {"k.jpg\xC3\xA9", nullptr},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfName(c.name), c.kind) << c.name;
  }
}

TEST(FileKinds, EachExtensionOnceUpperCaseWithItsBoxAndReader) {
  std::set<std::string_view> seen;
  for (const FileKind& kind : FileKinds()) {
    SCOPED_TRACE(std::string(kind.extension));
    EXPECT_TRUE(seen.insert(kind.extension).second) << "listed twice";
    ASSERT_FALSE(kind.extension.empty());
    EXPECT_EQ(kind.extension.front(), '.');
    for (char c : kind.extension) EXPECT_FALSE(c >= 'a' && c <= 'z');
    EXPECT_NE(kind.reader, nullptr);
  }
  EXPECT_EQ(KindOfName("x.JPG")->reader, &ReadJpegDate);
  EXPECT_EQ(KindOfName("x.HEIC")->reader, &ReadHeifDate);
  EXPECT_EQ(KindOfName("x.CR2")->reader, &ReadCr2Date);
  EXPECT_EQ(KindOfName("x.CR3")->reader, &ReadCr3Date);
  // Movies under their own box, with the reader for local header times beside the UTC one;
  // nothing else has one.
  for (const char* movie : {"x.MP4", "x.mov", "x.M4v", "x.3gp", "x.3G2", "x.crm"}) {
    SCOPED_TRACE(movie);
    ASSERT_NE(KindOfName(movie), nullptr);
    EXPECT_EQ(KindOfName(movie)->box, Option::kMovie);
    EXPECT_EQ(KindOfName(movie)->reader, &ReadMovieDateUtc);
    EXPECT_EQ(KindOfName(movie)->localHeaderReader, &ReadMovieDateLocal);
  }
  for (const FileKind& kind : FileKinds()) {
    EXPECT_EQ(kind.box == Option::kMovie, kind.localHeaderReader != nullptr) << kind.extension;
  }
  for (const char* left : {"x.MTS", "x.m2ts", "x.AVI", "x.mpg", "x.mkv"}) {
    EXPECT_EQ(KindOfName(left), nullptr) << left;
  }
}

}  // namespace
}  // namespace shotdater
