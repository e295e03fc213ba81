#include "stamp/last_write.h"

#include <cstdint>

#include "platform/local_time.h"

namespace shotdater {

std::optional<Stamped> TimeBefore(PhotoFile& photo, LineSink& log, FileInstant& instant,
                                  TDateTime& local) {
  // A read-only or busy file is told before anything is done to it.
  if (!photo.Writable()) {
    Log(log, Message::kCannotOpen);
    return Stamped::kFailed;
  }
  if (!photo.LastWrite(instant) || !LocalTimeOfInstant(instant, local)) {
    Log(log, Message::kFailedWith, {MessageText(Message::kNoFileDate)});
    return Stamped::kEnded;
  }
  return std::nullopt;
}

bool SetAndKept(PhotoFile& photo, const FileInstant& asked, FileInstant& stored) {
  return photo.SetLastWrite(asked) && photo.LastWrite(stored) && KeptAsAsked(asked, stored);
}

// A file system that moves every time it is given (fusefat outside UTC keeps each one off by the
// zone's offset) moved the put-back time as well: it is given what it turns into the old time.
bool PutBack(PhotoFile& photo, const FileInstant& old) {
  FileInstant stored;
  if (SetAndKept(photo, old, stored)) return true;
  // A system that refuses every set may have kept the old time all along.
  if (!photo.Refresh() || !photo.LastWrite(stored)) return false;
  if (KeptAsAsked(old, stored)) return true;
  constexpr std::int64_t kBillion = 1'000'000'000;
  const std::int64_t shift = (stored.seconds - old.seconds) * kBillion +
                             (static_cast<std::int64_t>(stored.nanoseconds) - old.nanoseconds);
  const std::int64_t wanted = old.seconds * kBillion + old.nanoseconds - shift;
  std::int64_t seconds = wanted / kBillion;
  std::int64_t nanoseconds = wanted % kBillion;
  if (nanoseconds < 0) {
    nanoseconds += kBillion;
    --seconds;
  }
  const FileInstant compensated{seconds, static_cast<std::uint32_t>(nanoseconds)};
  // Read back as the old time, not as the one given.
  return photo.SetLastWrite(compensated) && photo.LastWrite(stored) && KeptAsAsked(old, stored);
}

}  // namespace shotdater
