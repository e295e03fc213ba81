// The readers over streams in memory: each step of both tables, the byte-order test, the entry
// scan, the date text and the seek position.

#include <gtest/gtest.h>

#include "batch/photo_work.h"
#include "reader_cases.h"
#include "support/recording_host.h"

namespace shotdater::test {
namespace {

void RunFromMemory(Kind kind, const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.name);
    ExpectOutcome(c, ReadFromMemory(kind, c.bytes));
  }
}

TEST(JpegReader, EveryStep) {
  RunFromMemory(Kind::kJpeg, JpegStepCases());
}

TEST(Cr2Reader, EveryStep) {
  RunFromMemory(Kind::kCr2, Cr2StepCases());
}

class BothReaders : public testing::TestWithParam<Kind> {};

// Without a photo the open has failed: its message, before any reader runs.
TEST_P(BothReaders, NoStreamIsTheFailedOpen) {
  const ReadResult result =
      ReadPhoto(nullptr, GetParam() == Kind::kJpeg ? &ReadJpegDate : &ReadCr2Date);
  ASSERT_FALSE(result);
  EXPECT_EQ(MessageText(result.Failure()), kCannotOpen);
}

TEST_P(BothReaders, ByteOrderTest) {
  RunFromMemory(GetParam(), ByteOrderCases(GetParam()));
}

TEST_P(BothReaders, EntryScan) {
  RunFromMemory(GetParam(), EntryScanCases(GetParam()));
}

TEST_P(BothReaders, DateText) {
  RunFromMemory(GetParam(), DateTextCases(GetParam()));
}

TEST_P(BothReaders, SeekPosition) {
  RunFromMemory(GetParam(), PositionCases(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(, BothReaders, testing::Values(Kind::kJpeg, Kind::kCr2),
                         [](const testing::TestParamInfo<Kind>& info) {
                           return std::string(KindName(info.param));
                         });

}  // namespace
}  // namespace shotdater::test
