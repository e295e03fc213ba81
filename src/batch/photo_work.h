#pragma once
// One photo's whole treatment (open, read its date, back it up, set and read back its time),
// written so that it can run on a worker thread: everything it needs comes in its job, and its
// lines go to the sink it is given, which need not be the window's log.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/read_stream.h"
#include "base/texts.h"
#include "exifdate/kinds.h"
#include "exifdate/shot_time.h"
#include "platform/photo_file.h"
#include "stamp/stamp.h"

namespace shotdater {

// What a photo's treatment needs, taken on the batch's thread when the photo's turn comes.
struct PhotoJob {
  PhotoJob() = default;
  PhotoJob(std::string path, std::string logName, PhotoReader reader)
      : path(std::move(path)), logName(std::move(logName)), reader(reader) {}

  std::string path;     // the whole path, as the batch reached it
  std::string logName;  // the name its first line shows
  PhotoReader reader = nullptr;
  // Where the photo's backup goes, made once as its turn comes; empty for no backup.
  std::string backup;
  // The open folder of a photo found by a folder's listing, where logName is its name; none
  // for a dropped file, which is opened by its path.
  std::shared_ptr<const PhotoFolder> folder;
  // Whether the photo's backup may already be there: not when the listing held no such name.
  Earlier earlierBackup = Earlier::kMayExist;
  // Temporary files of the photo's backup that the folder's listing held, left by a run that
  // was killed or lost its power while it made one: removed before the photo is treated.
  std::vector<std::string> leftovers;
  // A preview writes the lines a run would and changes nothing; a restore puts back the time
  // the photo's backup holds instead of its shot time.
  bool preview = false;
  bool restore = false;
};

// Treats the photo and writes its lines to log: its name, then the failed open's or the
// reader's failure line, or the stamping step's lines. A date text that does not parse, or an
// old time without a file date, is the photo's failure line. Its end: anything but kEnded once
// the photo reached the stamping step, the point after which the window gets its turn.
Stamped TreatPhoto(const PhotoJob& job, LineSink& log);
// The same for a photo opened already with OpenPhoto (nullptr: its open failed).
Stamped TreatPhoto(const PhotoJob& job, std::unique_ptr<PhotoFile> photo, LineSink& log);
// Opens the photo as its treatment does: through its folder, or by its path.
std::unique_ptr<PhotoFile> OpenPhoto(const PhotoJob& job);
// The shot time of a photo opened already (nullptr: its open failed, kCannotOpen).
ReadResult ReadPhoto(PhotoFile* photo, PhotoReader reader);

// A sink that keeps lines to be written later, in the order they came.
class RecordedLines final : public LineSink {
 public:
  void AppendLine(LineKind kind, const std::string& text) override {
    lines_.emplace_back(kind, text);
  }
  // Writes the kept lines to sink and forgets them.
  void WriteTo(LineSink& sink);

 private:
  std::vector<std::pair<LineKind, std::string>> lines_;
};

}  // namespace shotdater
