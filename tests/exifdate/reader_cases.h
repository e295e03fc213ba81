#pragma once
// Tables of reader cases: a file's bytes and what the reader must give for them. The same
// tables run over a stream in memory and over real files.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/read_stream.h"
#include "exifdate/exifdate.h"
#include "exifdate/kinds.h"
#include "support/le_writer.h"
#include "support/temp_folder.h"

namespace shotdater::test {

enum class Kind { kJpeg, kCr2 };
const char* KindName(Kind kind);
inline void PrintTo(Kind kind, std::ostream* out) {
  *out << KindName(kind);
}

struct ReaderCase {
  std::string name;
  Bytes bytes;
  std::string line;  // the line of the failure's message, empty on success
  std::string text;  // the date text found
};

// The date of the fixtures, as the readers leave it.
inline constexpr char kDate[] = "2008/10/30 17:03:40";

// The reader's lines, spelled out here rather than taken from the code under test.
inline constexpr char kCannotOpen[] = "×ファイルが開けません";
inline constexpr char kCannotRead[] = "×ファイルが読めません";
inline constexpr char kNoExif[] = "×Exif情報がありません";
inline constexpr char kNotJpeg[] = "×JPEGではありません";
inline constexpr char kBadExif[] = "×Exif情報がおかしいです";
inline constexpr char kNoDateJpeg[] = "×日付情報が見つかりません";
inline constexpr char kNoDateCr2[] = "日付情報が見つかりません";
inline constexpr char kReadFailedLater[] = "×ファイルが読めなくなりました";
inline constexpr char kNotRaw[] = "×RAWデータではありません";
inline constexpr char kNotHeif[] = "×HEIFではありません";

ReaderCase Ok(std::string name, Bytes bytes, std::string text = kDate);
ReaderCase Failed(std::string name, Bytes bytes, std::string line);

// Each step of the reader's table (the open step aside, which needs a path).
std::vector<ReaderCase> JpegStepCases();
std::vector<ReaderCase> Cr2StepCases();
// The byte-order test, big-endian files and the entry scan.
std::vector<ReaderCase> ByteOrderCases(Kind kind);
std::vector<ReaderCase> EntryScanCases(Kind kind);
// The date text: lengths, separators, the 31-byte cut, where it lies.
std::vector<ReaderCase> DateTextCases(Kind kind);
// Value offsets at and past the end, negative positions, the JPEG wrap past 2^32.
std::vector<ReaderCase> PositionCases(Kind kind);
std::vector<ReaderCase> AllCases(Kind kind);

// What one reader call gave: a shot time, or the failure's message logged as the photo's
// treatment logs it.
struct Outcome {
  bool found = false;
  std::vector<std::string> lines;
  DateText text;
  std::optional<TDateTime> local;
};
using ReaderFunction = PhotoReader;
Outcome ReadFromMemory(ReaderFunction reader, const Bytes& bytes);
Outcome ReadFromPath(ReaderFunction reader, const std::string& path);
Outcome ReadFromMemory(Kind kind, const Bytes& bytes);
Outcome ReadFromPath(Kind kind, const std::string& path);
void ExpectOutcome(const ReaderCase& expected, const Outcome& outcome);
// Runs every case over a stream in memory, and over a file of the extension, which the reader
// must leave exactly as it was.
void ExpectEveryCaseFromMemory(ReaderFunction reader, const std::vector<ReaderCase>& cases);
void ExpectEveryCaseFromFiles(ReaderFunction reader, const std::vector<ReaderCase>& cases,
                              const std::string& extension);
// How many reads of the system a successful reader call makes: the stream reads as the photo
// file's stream does, in the same blocks.
int ReadsFor(ReaderFunction reader, const Bytes& bytes);

// Layout helpers for cases made in the tests.
// Everything before IFD0's entry count, with the given byte-order mark and magic number.
LeWriter StartOf(Kind kind, std::string_view mark = "II", std::uint16_t magic = 42);
// The file position of IFD0's entry count.
std::uint32_t IfdStart(Kind kind);
// The value offset that makes the reader seek to the file position.
std::uint32_t ValueFor(Kind kind, std::uint32_t position);
// For a JPEG, the Exif segment's length made to hold the rest of the file, as a camera writes it.
Bytes Sealed(Kind kind, Bytes bytes);
Bytes Sealed(Kind kind, const LeWriter& w);
// A file whose one DateTime entry points at the raw text right after IFD0.
Bytes WithDateText(Kind kind, std::string_view rawText);

}  // namespace shotdater::test
