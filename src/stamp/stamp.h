#pragma once
// Stamping: gives a photo the date-time from its date text as last-write time, after an
// optional backup copy beside it.

#include <string>

#include "exifdate/exifdate.h"
#include "platform/log.h"
#include "platform/photo_file.h"

namespace shotdater {

// The backup name of a photo: IMG_0001.JPG -> IMG_0001_JPG.bak.
std::string BackupName(const std::string& path);

// Stamps the photo, opened at path, with the date in dateText, to the second, through the same
// open file the reader read. Appends "old -> new" or a failure line to the log. With makeBackup
// the photo is first copied beside it, unless it already has that time and an earlier backup is
// there (that one is kept). earlier tells whether an earlier backup may be there at all: one
// that the folder's listing did not hold is not looked for. Throws EConvertError when the old
// time lies outside the stamp years or dateText does not parse. A stop requested during the
// backup leaves the photo as it was, without a further line.
void StampFileDate(PhotoFile& photo, const std::string& path, const DateText& dateText,
                   bool makeBackup, LineSink& log, Earlier earlier = Earlier::kMayExist);

}  // namespace shotdater
