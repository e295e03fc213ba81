#include "stamp/stamp.h"

#include "platform/datetime.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/stop.h"

namespace shotdater {

std::string BackupName(const std::string& path) {
  std::string extension = ExtractFileExt(path);
  if (!extension.empty()) extension[0] = '_';
  return RemoveFileExt(path) + extension + ".bak";
}

void StampFileDate(PhotoFile& photo, const std::string& path, const DateText& dateText,
                   bool makeBackup, LineSink& log) {
  // A read-only or busy file is told before anything is done to it.
  if (!photo.Writable()) {
    Log(log, Message::kCannotOpen);
    return;
  }
  FileInstant oldInstant;
  const FileDate oldDate =
      photo.LastWrite(oldInstant) ? FileDateOfInstant(oldInstant) : kFileDateReadFailed;
  const TDateTime oldTime = FileDateToDateTime(oldDate);

  if (makeBackup && !photo.CopyTo(BackupName(path))) {
    // An interrupted copy is no failure of the backup: the user asked to stop, and a photo
    // whose backup was not made keeps its time.
    if (StopRequested()) return;
    Log(log, Message::kBackupFailed);
  }

  const TDateTime newTime = StrToDateTime(dateText);
  Log(log, Message::kDateChanged, {DateTimeToStr(oldTime), DateTimeToStr(newTime)});
  const FileDate newDate = DateTimeToFileDate(newTime);
  if (newDate == kNoFileDate) {
    Log(log, Message::kCannotSetDate);
    return;
  }
  // A file system may take a time and keep another one (one that ends in 2038, or keeps
  // coarser steps): only the time read back counts.
  const FileInstant wanted = InstantOfFileDate(newDate);
  FileInstant stored;
  if (photo.SetLastWrite(wanted) && photo.LastWrite(stored) && stored == wanted) return;
  Log(log, Message::kCannotSetDate);
  photo.SetLastWrite(oldInstant);
}

}  // namespace shotdater
