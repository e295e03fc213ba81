#include "batch/photo_work.h"

#include <memory>

#include "platform/photo_file.h"
#include "stamp/stamp.h"

namespace shotdater {

std::unique_ptr<PhotoFile> OpenPhoto(const PhotoJob& job) {
  return job.folder ? PhotoFile::Open(job.folder, job.logName) : PhotoFile::Open(job.path);
}

Stamped TreatPhoto(const PhotoJob& job, LineSink& log) {
  return TreatPhoto(job, OpenPhoto(job), log);
}

Stamped TreatPhoto(const PhotoJob& job, std::unique_ptr<PhotoFile> photo, LineSink& log) {
  Log(log, Message::kFileName, {job.logName});
  // Never the only copy of anything: a run killed before the backup was in place had not yet
  // stamped the photo, which still has those bytes and that time, and gets a fresh backup when
  // backups are on. A removal that fails leaves the file to a later run; a preview removes none.
  if (!job.preview) {
    for (const std::string& leftover : job.leftovers) job.folder->RemoveLeftover(leftover);
  }
  if (job.restore) {
    if (photo == nullptr) {
      Log(log, Message::kCannotOpen);
      return Stamped::kEnded;
    }
    const std::unique_ptr<PhotoFile> backup =
        job.folder ? PhotoFile::Open(job.folder, BackupName(job.logName))
                   : PhotoFile::Open(BackupName(job.path));
    return RestoreFileDate(*photo, backup.get(), log, job.preview);
  }
  // One open for the reader and the stamping step alike; closed before the window gets its
  // turn, so that no photo stays open while other messages run.
  const ReadResult read = ReadPhoto(photo.get(), job.reader);
  if (!read) {
    Log(log, read.Failure());
    return Stamped::kEnded;
  }
  return StampFileDate(*photo, read.Time(), job.backup, log, job.earlierBackup, job.preview);
}

ReadResult ReadPhoto(PhotoFile* photo, PhotoReader reader) {
  if (photo == nullptr) return Message::kCannotOpen;
  return reader(photo->Stream());
}

void RecordedLines::WriteTo(LineSink& sink) {
  for (const auto& [kind, text] : lines_) sink.AppendLine(kind, text);
  lines_.clear();
}

}  // namespace shotdater
