/*
 * Gives a photo the last-write time of its backup, provided both hold the same bytes. The photo's
 * present time is taken first, since it is both logged and needed to undo a set that did not
 * stick. A preview runs the same checks and logs the same change, but stops before the set.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "base/format.h"
#include "platform/file_instant.h"
#include "platform/local_time.h"
#include "platform/photo_file.h"
#include "stamp/last_write.h"
#include "stamp/stamp.h"

namespace shotdater {

namespace {

enum class Compared { kSame, kDifferent, kUnreadable };

Compared CompareBytes(ReadStream& a, ReadStream& b) {
  const std::int64_t length = a.Length();
  const std::int64_t other = b.Length();
  if (length < 0 || other < 0 || !a.Seek(0) || !b.Seek(0)) return Compared::kUnreadable;
  if (length != other) return Compared::kDifferent;
  std::vector<std::uint8_t> x(std::size_t{1} << 16);
  std::vector<std::uint8_t> y(x.size());
  for (std::int64_t left = length; left > 0;) {
    // Blocks of 64 KiB bound the memory used: 150,000 bytes are compared as 65,536, 65,536 and
    // 18,928. Two empty files skip the loop and count as the same.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(x.size())));
    if (!a.ReadRecord(x.data(), n) || !b.ReadRecord(y.data(), n)) return Compared::kUnreadable;
    if (std::memcmp(x.data(), y.data(), n) != 0) return Compared::kDifferent;
    left -= static_cast<std::int64_t>(n);
  }
  return Compared::kSame;
}

}  // namespace

Stamped RestoreFileDate(PhotoFile& photo, PhotoFile* backup, LineSink& log, bool preview) {
  FileInstant now;
  TDateTime nowTime;
  if (const std::optional<Stamped> ended = TimeBefore(photo, log, now, nowTime)) return *ended;
  if (backup == nullptr) {
    Log(log, Message::kNoBackup);
    return Stamped::kFailed;
  }
  // Only a photo that is still what its backup holds gets the backup's time: one edited since
  // would be given a time from before the edit.
  switch (CompareBytes(photo.Stream(), backup->Stream())) {
    case Compared::kSame:
      break;
    case Compared::kDifferent:
      Log(log, Message::kBackupDiffers);
      return Stamped::kFailed;
    case Compared::kUnreadable:
      Log(log, Message::kCannotRead);
      return Stamped::kFailed;
  }
  FileInstant then;
  TDateTime thenTime;
  if (!backup->LastWrite(then) || !LocalTimeOfInstant(then, thenTime)) {
    Log(log, Message::kFailedWith, {MessageText(Message::kNoFileDate)});
    return Stamped::kFailed;
  }
  Log(log, Message::kDateChanged, {DateTimeToStr(nowTime), DateTimeToStr(thenTime)});
  // Judged before the set, so a preview and a successful run report the same result. Even
  // kUnchanged goes on to the set below.
  const Stamped done = KeptAsAsked(then, now) ? Stamped::kUnchanged : Stamped::kChanged;
  if (preview) return done;
  FileInstant stored;
  if (SetAndKept(photo, then, stored)) return done;
  Log(log, Message::kCannotSetDate);
  // The photo still counts as failed when its old time is back; the extra line tells that it is
  // not.
  if (!PutBack(photo, now)) Log(log, Message::kOldTimeNotKept);
  return Stamped::kFailed;
}

}  // namespace shotdater
