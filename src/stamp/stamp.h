#pragma once
// Stamping: gives a photo its shot time as last-write time, after an optional backup copy beside
// it.

#include <string>

#include "base/texts.h"
#include "exifdate/shot_time.h"
#include "platform/photo_file.h"

namespace shotdater {

// The backup name of a photo: IMG_0001.JPG -> IMG_0001_JPG.bak.
std::string BackupName(const std::string& path);

// How a photo's treatment ended, for the batch's summary and the window's turn.
enum class Stamped {
  kChanged,    // the photo has its new time now (a preview: would have)
  kUnchanged,  // it had that time already
  kFailed,     // it keeps its time, and a failure line says why
  kEnded,      // it ended with a failure line before its old and new time were shown
  kStopped,    // a stop came during its backup: it keeps its time, without a further line
};

// Stamps the photo with its shot time (the instant where it has one, else its local time), to
// the second, through the same open file the reader read. Appends "old -> new" or a failure line
// to the log. With a backup path the photo is first copied there, unless it already has that
// time and an earlier backup is there (that one is kept); an empty backup makes none. earlier
// tells whether an earlier backup may be there at all: one that the folder's listing did not
// hold is not looked for. A stop requested during the backup leaves the photo as it was, without
// a further line. kEnded when the photo ended with a kFailedWith line: its old time has no file
// date (before the backup), or its shot time is no date and time (after it). A preview writes
// the same lines but makes no backup and sets no time.
Stamped StampFileDate(PhotoFile& photo, const ShotTime& time, const std::string& backup,
                      LineSink& log, Earlier earlier = Earlier::kMayExist, bool preview = false);

// Puts back the time the photo had before a run stamped it, from its backup (opened already;
// nullptr: there is none): a copy with the same bytes, whose time is the photo's old one.
// Appends "now -> then", or a failure line: no backup, or one whose bytes differ (the photo was
// edited since), and then the photo is left alone. A preview sets nothing.
Stamped RestoreFileDate(PhotoFile& photo, PhotoFile* backup, LineSink& log, bool preview = false);

}  // namespace shotdater
