// The readers' streams: the photo file's stream (buffered in 4 KiB blocks) and the stream over
// memory must behave alike and as the readers expect: whole records or failure, GetC -1 at the end,
// negative seeks refused, seeks at or past the end accepted.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>

#include "base/read_stream.h"
#include "platform/photo_file.h"
#include "support/temp_folder.h"

namespace shotdater::test {
namespace {

// Three blocks and a bit, so that reads cross block boundaries and the end is no boundary.
Bytes Pattern() {
  Bytes bytes(3 * 4096 + 123);
  std::mt19937 random(20081030);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

enum class Source { kFile, kMemory };
const char* SourceName(Source source) {
  return source == Source::kFile ? "File" : "Memory";
}
void PrintTo(Source source, std::ostream* out) {
  *out << SourceName(source);
}

class Streams : public testing::TestWithParam<Source> {
 protected:
  // The stream stays with the test, which keeps what owns it.
  ReadStream* Open(const Bytes& bytes) {
    if (GetParam() == Source::kMemory) {
      memories.push_back(MemoryReadStream(bytes.data(), bytes.size()));
      return memories.back().get();
    }
    photos.push_back(PhotoFile::Open(folder.Write("file" + std::to_string(photos.size()), bytes)));
    EXPECT_NE(photos.back(), nullptr);
    return photos.back() ? &photos.back()->Stream() : nullptr;
  }
  TempFolder folder;
  std::vector<std::unique_ptr<PhotoFile>> photos;
  std::vector<std::unique_ptr<ReadStream>> memories;
};

Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t size) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

Bytes Record(ReadStream& stream, std::size_t size, bool& ok) {
  Bytes record(size);
  ok = stream.ReadRecord(record.data(), size);
  return record;
}

TEST_P(Streams, RecordsAndBytesWithinAndAcrossBlocks) {
  const Bytes data = Pattern();
  const auto stream = Open(data);
  ASSERT_NE(stream, nullptr);
  bool ok = false;
  EXPECT_EQ(Record(*stream, 12, ok), Slice(data, 0, 12));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Record(*stream, 8, ok), Slice(data, 12, 8));
  EXPECT_TRUE(ok);
  EXPECT_EQ(stream->GetC(), data[20]);

  ASSERT_TRUE(stream->Seek(4090));
  EXPECT_EQ(Record(*stream, 12, ok), Slice(data, 4090, 12));
  EXPECT_TRUE(ok);
  ASSERT_TRUE(stream->Seek(10));  // back into the first block
  EXPECT_EQ(stream->GetC(), data[10]);
  ASSERT_TRUE(stream->Seek(4094));
  for (std::size_t i = 4094; i < 4100; ++i) EXPECT_EQ(stream->GetC(), data[i]) << i;
  ASSERT_TRUE(stream->Seek(10000));
  EXPECT_EQ(stream->GetC(), data[10000]);
}

TEST_P(Streams, TheEnd) {
  const Bytes data = Pattern();
  const auto stream = Open(data);
  ASSERT_NE(stream, nullptr);
  bool ok = false;
  const auto size = static_cast<std::int32_t>(data.size());

  ASSERT_TRUE(stream->Seek(size - 12));
  EXPECT_EQ(Record(*stream, 12, ok), Slice(data, data.size() - 12, 12));
  EXPECT_TRUE(ok);
  Record(*stream, 1, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(stream->GetC(), -1);
  EXPECT_EQ(stream->GetC(), -1);

  ASSERT_TRUE(stream->Seek(size - 5));  // a record that the end cuts short
  Record(*stream, 12, ok);
  EXPECT_FALSE(ok);

  ASSERT_TRUE(stream->Seek(size - 1));
  EXPECT_EQ(stream->GetC(), data.back());
  EXPECT_EQ(stream->GetC(), -1);

  for (std::int32_t past : {size, size + 1, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(past);
    EXPECT_TRUE(stream->Seek(past));
    EXPECT_EQ(stream->GetC(), -1);
    Record(*stream, 2, ok);
    EXPECT_FALSE(ok);
  }

  ASSERT_TRUE(stream->Seek(0));  // the end is no dead end
  EXPECT_EQ(stream->GetC(), data[0]);
}

TEST_P(Streams, NegativeSeeksFail) {
  const Bytes data = Pattern();
  const auto stream = Open(data);
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->Seek(-1));
  EXPECT_FALSE(stream->Seek(std::numeric_limits<std::int32_t>::min()));
  EXPECT_TRUE(stream->Seek(0));
}

TEST_P(Streams, EmptyFile) {
  const auto stream = Open(Bytes{});
  ASSERT_NE(stream, nullptr);
  std::array<std::uint8_t, 2> record{};
  EXPECT_FALSE(stream->ReadRecord(record.data(), record.size()));
  EXPECT_EQ(stream->GetC(), -1);
  EXPECT_TRUE(stream->Seek(0));
  EXPECT_EQ(stream->GetC(), -1);
}

// The length that readers check a file's own sizes against: the whole file, wherever the stream
// stands and whatever it has read.
TEST_P(Streams, Length) {
  for (const Bytes& data : {Pattern(), Bytes{}, Bytes{1}}) {
    const auto stream = Open(data);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Length(), static_cast<std::int64_t>(data.size()));
    ASSERT_TRUE(stream->Seek(5000));
    stream->GetC();
    EXPECT_EQ(stream->Length(), static_cast<std::int64_t>(data.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(, Streams, testing::Values(Source::kFile, Source::kMemory),
                         [](const testing::TestParamInfo<Source>& info) {
                           return std::string(SourceName(info.param));
                         });

// Long random runs of the three calls give the same answers from both streams, whatever the
// file stream's block holds at the time.
TEST(ReadStreams, FileAndMemoryAgree) {
  TempFolder folder;
  const Bytes data = Pattern();
  const auto photo = PhotoFile::Open(folder.Write("file", data));
  ASSERT_NE(photo, nullptr);
  ReadStream* const file = &photo->Stream();
  const auto memory = MemoryReadStream(data.data(), data.size());
  const auto size = static_cast<int>(data.size());

  std::mt19937 random(1030);
  for (int step = 0; step < 20000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    switch (random() % 4) {
      case 0: {
        const auto position = std::uniform_int_distribution<std::int32_t>(-8, size + 8)(random);
        ASSERT_EQ(file->Seek(position), memory->Seek(position)) << position;
        break;
      }
      case 1: {
        const std::size_t length = 1 + random() % 16;
        Bytes a(length), b(length);
        const bool okFile = file->ReadRecord(a.data(), length);
        ASSERT_EQ(okFile, memory->ReadRecord(b.data(), length)) << length;
        if (okFile) {
          ASSERT_EQ(a, b);
        }
        break;
      }
      default:
        ASSERT_EQ(file->GetC(), memory->GetC());
    }
  }
}

}  // namespace
}  // namespace shotdater::test
