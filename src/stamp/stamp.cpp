#include "stamp/stamp.h"

#include <cstdint>

#include "platform/calendar.h"
#include "platform/date_parse.h"
#include "platform/exception.h"
#include "platform/file_instant.h"
#include "platform/format.h"
#include "platform/local_time.h"
#include "platform/path_kind.h"
#include "platform/paths.h"
#include "platform/photo_file.h"
#include "platform/stop.h"

namespace shotdater {

namespace {

// The photo's time now, to the second; raises when it has none the program can show.
TDateTime OldTime(PhotoFile& photo, FileInstant& instant) {
  if (!photo.LastWrite(instant)) throw EConvertError(MessageText(Message::kNoFileDate));
  return LocalTimeOfInstant(instant);
}

// Whether the photo already has the time its date text gives, as a stamping leaves it. A text
// that does not parse raises later, after the backup, as ever.
bool AlreadyStamped(const DateText& dateText, const FileInstant& current) {
  try {
    FileInstant wanted;
    return InstantOfLocalTime(StrToDateTime(dateText), wanted) && KeptAsAsked(wanted, current);
  } catch (const EConvertError&) {
    return false;
  }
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

void StampFileDate(PhotoFile& photo, const std::string& path, const DateText& dateText,
                   bool makeBackup, LineSink& log, Earlier earlier) {
  // A read-only or busy file is told before anything is done to it.
  if (!photo.Writable()) {
    Log(log, Message::kCannotOpen);
    return;
  }
  FileInstant oldInstant;
  const TDateTime oldTime = OldTime(photo, oldInstant);

  const std::string backup = makeBackup ? BackupName(path) : std::string();
  // A photo stamped before (a second drop, a run after an interruption) has the bytes it always
  // had: its earlier backup, made before that stamping, holds the same and the time it had
  // before, which a new copy would lose.
  const bool keepEarlier = makeBackup && earlier == Earlier::kMayExist &&
                           AlreadyStamped(dateText, oldInstant) &&
                           KindOfPath(backup) == PathKind::kFile;
  if (makeBackup && !keepEarlier) {
    const CopyResult copy = photo.CopyTo(backup, earlier);
    // An interrupted copy is no failure of the backup: the user asked to stop, and a photo
    // whose backup was not made keeps its time.
    if (!copy && StopRequested()) return;
    // A backup is the photo as it was, its time included: one that a file system gave a time
    // of its own holds the bytes but not the time the photo is about to lose.
    if (!copy || !copy.lastWrite || !KeptAsAsked(oldInstant, *copy.lastWrite)) {
      Log(log, Message::kBackupFailed);
    }
  }

  const TDateTime newTime = StrToDateTime(dateText);
  const std::string oldText = DateTimeToStr(oldTime);
  FileInstant wanted;
  // A file system may take a time and keep another one (one that ends in 2038, or keeps
  // coarser steps than FAT's two seconds): only the time read back counts.
  const bool settable = InstantOfLocalTime(newTime, wanted);
  FileInstant stored;
  if (settable && photo.SetLastWrite(wanted) && photo.LastWrite(stored) &&
      KeptAsAsked(wanted, stored)) {
    // A time that the file system held already as it keeps it (FAT: the even second below an
    // odd one) is shown as no change.
    Log(log, Message::kDateChanged,
        {oldText, stored == oldInstant ? oldText : DateTimeToStr(newTime)});
    return;
  }
  Log(log, Message::kDateChanged, {oldText, DateTimeToStr(newTime)});
  Log(log, Message::kCannotSetDate);
  if (settable && !PutBack(photo, oldInstant)) Log(log, Message::kOldTimeNotKept);
}

}  // namespace shotdater
