#pragma once
// What stamping and restoring do alike to a photo's last-write time: take the time it had before,
// set a new one that counts only as read back, and put the old one back after a set that did not
// stick.

#include <optional>

#include "base/calendar.h"
#include "base/texts.h"
#include "platform/file_instant.h"
#include "platform/photo_file.h"
#include "stamp/stamp.h"

namespace shotdater {

// The photo's last-write time before anything is done to it, and its local time. A read-only or
// busy photo, or one whose time has no file date, gets its failure line: then how it ended.
std::optional<Stamped> TimeBefore(PhotoFile& photo, LineSink& log, FileInstant& instant,
                                  TDateTime& local);

// Sets the last-write time and reads it back (stored): true when the file system kept it as
// asked. A file system may take a time and keep another one (one that ends in 2038, or keeps
// coarser steps than FAT's two seconds).
bool SetAndKept(PhotoFile& photo, const FileInstant& asked, FileInstant& stored);

// Puts the photo's old time back after a set that did not stick, and reads it back. False when
// the old time could not be kept.
bool PutBack(PhotoFile& photo, const FileInstant& old);

}  // namespace shotdater
