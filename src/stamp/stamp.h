#pragma once
// Stamping: gives a photo its shot time as last-write time, after an optional backup copy beside
// it.

#include <string>

#include "exifdate/shot_time.h"
#include "platform/log.h"
#include "platform/photo_file.h"

namespace shotdater {

// The backup name of a photo: IMG_0001.JPG -> IMG_0001_JPG.bak.
std::string BackupName(const std::string& path);

// Stamps the photo with its shot time (the instant where it has one, else its local time), to
// the second, through the same open file the reader read. Appends "old -> new" or a failure line
// to the log. With a backup path the photo is first copied there, unless it already has that
// time and an earlier backup is there (that one is kept); an empty backup makes none. earlier
// tells whether an earlier backup may be there at all: one that the folder's listing did not
// hold is not looked for. A stop requested during the backup leaves the photo as it was, without
// a further line. False when the photo ended with a kFailedWith line: its old time has no file
// date (before the backup), or its shot time is no date and time (after it).
bool StampFileDate(PhotoFile& photo, const ShotTime& time, const std::string& backup, LineSink& log,
                   Earlier earlier = Earlier::kMayExist);

}  // namespace shotdater
