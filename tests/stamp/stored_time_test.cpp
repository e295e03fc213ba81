// The time set is the time kept: a file system that stores another time than the one asked for
// is reported, and the photo gets its old time back.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "base/read_stream.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/photo_file.h"
#include "stamp_fixture.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

using test::MtimeUtc;
using test::SetMtimeUtc;
using test::StampTest;
using test::UtcSeconds;

// A photo file over a file system that does not keep every time it is given: what it stores
// is made from the time asked for, and the time read back is what was stored.
class ForgetfulPhotoFile : public PhotoFile {
 public:
  using Store = std::optional<FileInstant> (*)(const FileInstant& asked);
  ForgetfulPhotoFile(std::unique_ptr<PhotoFile> real, Store store)
      : real_(std::move(real)), store_(store) {
    real_->LastWrite(first_);
  }
  bool Writable() const override { return real_->Writable(); }
  bool Identity(FileId& id) const override { return real_->Identity(id); }
  bool Refresh() override { return real_->Refresh(); }
  ReadStream& Stream() override { return real_->Stream(); }
  bool LastWrite(FileInstant& time) override { return real_->LastWrite(time); }
  bool SetLastWrite(const FileInstant& time) override {
    asked.push_back(time);
    // The old time, put back, is one that this file system holds.
    if (time == first_) return real_->SetLastWrite(time);
    const std::optional<FileInstant> stored = store_(time);
    if (stored) real_->SetLastWrite(*stored);
    return stored.has_value();
  }
  std::vector<FileInstant> asked;

 protected:
  CopyResult Copy(const std::string& target, Earlier earlier) override {
    return real_->CopyTo(target, earlier);
  }

 private:
  std::unique_ptr<PhotoFile> real_;
  Store store_;
  FileInstant first_;
};

TEST_F(StampTest, ATimeTheFileSystemDoesNotKeepIsReportedAndTheOldTimePutBack) {
  struct Case {
    const char* name;
    const char* text;
    ForgetfulPhotoFile::Store store;
  };
  const std::array<Case, 4> cases{{
      // ext4 with 128-byte inodes: seconds in 32 bits, so nothing after 2038-01-19.
      {"clamped to 2038", "2040/06/01 12:00:00",
       [](const FileInstant& asked) -> std::optional<FileInstant> {
         return FileInstant{std::min<std::int64_t>(asked.seconds, 0x7FFFFFFF), 0};
       }},
      {"whole minutes", "2008/10/30 17:03:40",
       [](const FileInstant& asked) -> std::optional<FileInstant> {
         return FileInstant{asked.seconds - asked.seconds % 60, 0};
       }},
      {"a fraction added", "2008/10/30 17:03:40",
       [](const FileInstant& asked) -> std::optional<FileInstant> {
         return FileInstant{asked.seconds, 500'000'000};
       }},
      {"refused", "2008/10/30 17:03:40",
       [](const FileInstant&) -> std::optional<FileInstant> { return std::nullopt; }},
  }};
  // An old time with a fraction of a second, which must come back whole.
  const FileInstant old{kOldUtc, 250'000'000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Times before = test::TimesOf(photo_);
    ASSERT_TRUE(test::SetTimes(photo_, {before.access, old}));
    log_.lines.clear();
    {
      auto real = PhotoFile::Open(photo_);
      ASSERT_NE(real, nullptr);
      ForgetfulPhotoFile photo(std::move(real), c.store);
      StampFileDate(photo, ShotTimeOfText(c.text), "", log_);
      ASSERT_EQ(photo.asked.size(), 2u);
      EXPECT_EQ(photo.asked[1], old);
    }
    // Windows lets nobody else at the photo while it is open: look once it is closed.
    ASSERT_EQ(log_.lines.size(), 2u);
    EXPECT_EQ(log_.lines[1], "×日付が変更できません");
    EXPECT_EQ(test::TimesOf(photo_).write, old);
    EXPECT_EQ(Contents(), original_);
  }
}

// What a file system stores exactly is taken, and not set twice; so is what one of two-second
// times (FAT on a memory card) stores: the time cut to the even second.
TEST_F(StampTest, ATimeKeptAsAFileSystemCanIsSetOnce) {
  struct Case {
    const char* name;
    const char* text;
    ForgetfulPhotoFile::Store store;
    std::int64_t stored;
  };
  const std::array<Case, 3> cases{{
      {"exactly", "2040/06/01 12:00:01",
       [](const FileInstant& asked) -> std::optional<FileInstant> { return asked; },
       UtcSeconds(2040, 6, 1, 10, 0, 1)},
      {"two-second steps, odd", "2008/10/30 12:34:57",
       [](const FileInstant& asked) -> std::optional<FileInstant> {
         return FileInstant{asked.seconds - asked.seconds % 2, 0};
       },
       UtcSeconds(2008, 10, 30, 11, 34, 56)},
      {"two-second steps, even", "2008/10/30 12:34:58",
       [](const FileInstant& asked) -> std::optional<FileInstant> {
         return FileInstant{asked.seconds - asked.seconds % 2, 0};
       },
       UtcSeconds(2008, 10, 30, 11, 34, 58)},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.lines.clear();
    SetMtimeUtc(photo_, kOldUtc);
    {
      auto real = PhotoFile::Open(photo_);
      ASSERT_NE(real, nullptr);
      ForgetfulPhotoFile photo(std::move(real), c.store);
      StampFileDate(photo, ShotTimeOfText(c.text), "", log_);
      ASSERT_EQ(photo.asked.size(), 1u);
    }
    EXPECT_EQ(log_.lines, std::vector<std::string>{std::string(kOldText) + " -> " + c.text});
    EXPECT_EQ(MtimeUtc(photo_), c.stored);
  }
}

// A second run on a file system of two-second times: the photo holds the even second below its
// odd shot time, which is all it can hold. The line shows that time as old and new alike, and
// the time stays.
TEST_F(StampTest, ASecondRunOnTwoSecondTimesShowsNoChange) {
  const ForgetfulPhotoFile::Store fat = [](const FileInstant& asked) -> std::optional<FileInstant> {
    return FileInstant{asked.seconds - asked.seconds % 2, 0};
  };
  const std::int64_t held = UtcSeconds(2008, 10, 30, 11, 34, 56);
  SetMtimeUtc(photo_, kOldUtc);
  const std::array<std::string, 2> lines{
      std::string(kOldText) + " -> 2008/10/30 12:34:57",
      "2008/10/30 12:34:56 -> 2008/10/30 12:34:56",
  };
  for (const std::string& line : lines) {
    log_.lines.clear();
    {
      auto real = PhotoFile::Open(photo_);
      ASSERT_NE(real, nullptr);
      ForgetfulPhotoFile photo(std::move(real), fat);
      StampFileDate(photo, ShotTimeOfText("2008/10/30 12:34:57"), "", log_);
    }
    EXPECT_EQ(log_.lines, std::vector<std::string>{line});
    EXPECT_EQ(MtimeUtc(photo_), held);
  }
}

}  // namespace
}  // namespace shotdater
