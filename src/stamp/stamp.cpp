#include "stamp/stamp.h"

#include <optional>

#include "platform/calendar.h"
#include "platform/file_instant.h"
#include "platform/format.h"
#include "platform/local_time.h"
#include "platform/path_kind.h"
#include "platform/paths.h"
#include "platform/photo_file.h"
#include "platform/stop.h"
#include "platform/utf8.h"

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

  // The text comes from inside the photo: it must not bring bytes or line breaks of its own
  // into the log.
  if (!target) {
    LogFailedWith(log, MessageText(Message::kNotADateTime, {SanitizedForLog(time.text)}));
    return Stamped::kEnded;
  }
  Log(log, Message::kDateChanged, {DateTimeToStr(oldTime), DateTimeToStr(target->shown)});
  if (!target->wanted) {
    Log(log, Message::kCannotSetDate);
    return Stamped::kFailed;
  }
  const Stamped done =
      KeptAsAsked(*target->wanted, oldInstant) ? Stamped::kUnchanged : Stamped::kChanged;
  if (preview) return done;
  // A file system may take a time and keep another one (one that ends in 2038, or keeps
  // coarser steps than FAT's two seconds): only the time read back counts.
  FileInstant stored;
  if (photo.SetLastWrite(*target->wanted) && photo.LastWrite(stored) &&
      KeptAsAsked(*target->wanted, stored)) {
    return done;
  }
  Log(log, Message::kCannotSetDate);
  photo.SetLastWrite(oldInstant);
  return Stamped::kFailed;
}

}  // namespace shotdater
