#include "stamp/stamp.h"

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace shotdater {

std::string BackupName(const std::string& path) {
  std::string extension = ExtractFileExt(path);
  if (!extension.empty()) extension[0] = '_';
  return RemoveFileExt(path) + extension + ".bak";
}

void StampFileDate(const std::string& path, const DateText& dateText, bool makeBackup,
                   LineSink& log) {
  // Opening for exclusive reading and writing tells a read-only or busy file before anything
  // else is done to it. Only a failed open needs to know whether the file is there at all.
  const FileHandle handle = FileOpenReadWrite(path);
  if (handle == kInvalidHandle) {
    Log(log, FileExists(path) ? Message::kCannotOpen : Message::kCannotFind);
    return;
  }
  const FileDate oldDate = FileGetDate(handle);
  FileClose(handle);
  const TDateTime oldTime = FileDateToDateTime(oldDate);

  if (makeBackup) {
    // The copy replaces an earlier backup in one step, so a failed copy keeps the old one.
    if (!CopyFileReplacing(path, BackupName(path))) {
      Log(log, Message::kBackupFailed);
    }
  }

  const TDateTime newTime = StrToDateTime(dateText);
  Log(log, Message::kDateChanged, {DateTimeToStr(oldTime), DateTimeToStr(newTime)});
  if (FileSetDate(path, DateTimeToFileDate(newTime)) != 0) {
    Log(log, Message::kCannotSetDate);
  }
}

}  // namespace shotdater
