#include "stamp/stamp.h"

#include <cstdint>
#include <optional>

#include "base/calendar.h"
#include "base/date_parse.h"
#include "base/format.h"
#include "base/stop.h"
#include "platform/file_instant.h"
#include "platform/local_time.h"
#include "platform/path_kind.h"
#include "platform/paths.h"
#include "platform/photo_file.h"

namespace shotdater {

namespace {

// What a shot time asks for: the time the log shows, and the instant to set (none when it lies
// outside the stamp years).
struct Target {
  TDateTime shown;
  std::optional<FileInstant> wanted;
};

// None when the shot time is no date and time.
std::optional<Target> TargetOf(const ShotTime& time) {
  if (time.instant) {
    const FileInstant instant{*time.instant, 0};
    if (TDateTime local; LocalTimeOfInstant(instant, local)) return Target{local, instant};
    // Outside the stamp years: shown as the file gives it, and not set.
    if (!time.local) return std::nullopt;
    return Target{*time.local, std::nullopt};
  }
  if (!time.local) return std::nullopt;
  Target target{*time.local, std::nullopt};
  if (FileInstant wanted; InstantOfLocalTime(*time.local, wanted)) target.wanted = wanted;
  return target;
}

void LogFailedWith(LineSink& log, const std::string& message) {
  Log(log, Message::kFailedWith, {message});
}

// Puts the photo's old time back after a set that did not stick, and reads it back. A file
// system that moves every time it is given (fusefat outside UTC keeps each one off by the
// zone's offset) moved the put-back time as well: it is given what it turns into the old time.
// False when the old time could not be kept.
bool PutBack(PhotoFile& photo, const FileInstant& old) {
  FileInstant stored;
  if (photo.SetLastWrite(old) && photo.LastWrite(stored) && KeptAsAsked(old, stored)) return true;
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
  return photo.SetLastWrite(compensated) && photo.LastWrite(stored) && KeptAsAsked(old, stored);
}

}  // namespace

std::string BackupName(const std::string& path) {
  std::string extension = ExtractFileExt(path);
  if (!extension.empty()) extension[0] = '_';
  return RemoveFileExt(path) + extension + ".bak";
}

Stamped StampFileDate(PhotoFile& photo, const ShotTime& time, const std::string& backup,
                      LineSink& log, Earlier earlier, bool preview) {
  // A read-only or busy file is told before anything is done to it.
  if (!photo.Writable()) {
    Log(log, Message::kCannotOpen);
    return Stamped::kFailed;
  }
  FileInstant oldInstant;
  TDateTime oldTime;
  if (!photo.LastWrite(oldInstant) || !LocalTimeOfInstant(oldInstant, oldTime)) {
    LogFailedWith(log, MessageText(Message::kNoFileDate));
    return Stamped::kEnded;
  }
  const std::optional<Target> target = TargetOf(time);

  // A photo stamped before (a second drop, a run after an interruption) has the bytes it always
  // had: its earlier backup, made before that stamping, holds the same and the time it had
  // before, which a new copy would lose.
  const bool makeBackup = !backup.empty() && !preview;
  const bool keepEarlier = makeBackup && earlier == Earlier::kMayExist && target &&
                           target->wanted && KeptAsAsked(*target->wanted, oldInstant) &&
                           KindOfPath(backup) == PathKind::kFile;
  if (makeBackup && !keepEarlier) {
    const CopyResult copy = photo.CopyTo(backup, earlier);
    // An interrupted copy is no failure of the backup: the user asked to stop, and a photo
    // whose backup was not made keeps its time.
    if (!copy && StopRequested()) return Stamped::kStopped;
    // A backup is the photo as it was, its time included: one that a file system gave a time
    // of its own holds the bytes but not the time the photo is about to lose.
    if (!copy || !copy.lastWrite || !KeptAsAsked(oldInstant, *copy.lastWrite)) {
      Log(log, Message::kBackupFailed);
    }
  }

  if (!target) {
    LogFailedWith(log, NotADateTimeText(time.text));
    return Stamped::kEnded;
  }
  const std::string oldText = DateTimeToStr(oldTime);
  if (!target->wanted) {
    Log(log, Message::kDateChanged, {oldText, DateTimeToStr(target->shown)});
    Log(log, Message::kCannotSetDate);
    return Stamped::kFailed;
  }
  const Stamped done =
      KeptAsAsked(*target->wanted, oldInstant) ? Stamped::kUnchanged : Stamped::kChanged;
  if (preview) {
    // The line the run gives: a time the photo holds already is shown as no change.
    Log(log, Message::kDateChanged,
        {oldText, done == Stamped::kUnchanged ? oldText : DateTimeToStr(target->shown)});
    return done;
  }
  // A file system may take a time and keep another one (one that ends in 2038, or keeps
  // coarser steps than FAT's two seconds): only the time read back counts.
  FileInstant stored;
  if (photo.SetLastWrite(*target->wanted) && photo.LastWrite(stored) &&
      KeptAsAsked(*target->wanted, stored)) {
    // A time that the file system held already as it keeps it (FAT: the even second below an
    // odd one) is shown as no change.
    Log(log, Message::kDateChanged,
        {oldText, stored == oldInstant ? oldText : DateTimeToStr(target->shown)});
    return done;
  }
  Log(log, Message::kDateChanged, {oldText, DateTimeToStr(target->shown)});
  Log(log, Message::kCannotSetDate);
  if (!PutBack(photo, oldInstant)) Log(log, Message::kOldTimeNotKept);
  return Stamped::kFailed;
}

}  // namespace shotdater
