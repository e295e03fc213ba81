// ReadMovieDate over any bytes, with the header's time read either way.

#include <cstdlib>

#include "exifdate/movie_reader.h"
#include "reader_fuzz.h"
#include "support/movie_fixtures.h"

namespace {

using namespace shotdater;
using namespace shotdater::test;

std::vector<fuzz::Seed> Seeds() {
  return {
      MakeMovie(),
      MakeMovie({.headerFirst = true, .sizes = SizeForm::k64, .headerVersion = 1}),
      MakeMovie({.appleDate = "2019-08-10T19:32:26+0200", .lastBoxToEnd = true}),
      MakeMovie({.headerFirst = true, .appleDate = "2019-08-10T19:32:26Z", .isoMeta = true}),
      MakeMovie({.canonCmt1 = Cmt1Tiff(true), .movieData = 10, .brand = "crx "}),
      // The fewest boxes, so that mutations reach every header often.
      Join({Box("ftyp", Bytes(8, 'a')), Box("moov", MovieHeader(0, kRecorded1904))}),
      Join({Box("moov", AppleMeta("2019-08-10T19:32:26+0200"))}),
  };
}

// The rules of one call: a time has a text of at most 31 bytes, and a local time (none only for
// a maker's text that is no date), with an instant where the file says which one it is; a
// failure is one of the reader's lines.
void Check(const ReadResult& result) {
  if (!result) {
    const Message m = result.Failure();
    if (m != Message::kCannotRead && m != Message::kNotMovie && m != Message::kNoDateJpeg)
      std::abort();
    return;
  }
  const ShotTime& time = result.Time();
  if (time.text.size() > 31 || (time.instant && !time.local)) std::abort();
  if (time.instant && (*time.instant < -62135596800 || *time.instant > 253402300799 + 86400))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeeds(*argc, *argv, Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto stream = MemoryReadStream(data, size);
  Check(ReadMovieDateUtc(*stream));
  Check(ReadMovieDateLocal(*stream));
  return 0;
}
