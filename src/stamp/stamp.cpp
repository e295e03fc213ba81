#include "stamp/stamp.h"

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
#include "stamp/last_write.h"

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

}  // namespace

std::string BackupName(const std::string& path) {
  std::string extension = ExtractFileExt(path);
  if (!extension.empty()) extension[0] = '_';
  return RemoveFileExt(path) + extension + ".bak";
}

Stamped StampFileDate(PhotoFile& photo, const ShotTime& time, const std::string& backup,
                      LineSink& log, Earlier earlier, bool preview) {
  FileInstant oldInstant;
  TDateTime oldTime;
  if (const std::optional<Stamped> ended = TimeBefore(photo, log, oldInstant, oldTime)) {
    return *ended;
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
  // Only the time read back counts.
  FileInstant stored;
  if (SetAndKept(photo, *target->wanted, stored)) {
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
