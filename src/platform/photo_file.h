#pragma once
// The photo file through which a photo is read, backed up and given its time.

#include <memory>
#include <string>

#include "platform/file_instant.h"
#include "platform/read_stream.h"

namespace shotdater {

// A photo opened once for the whole of its treatment: the reader reads its header through it,
// its old time is taken from it, its backup copied from it and its new time set through it.
// Implemented per platform.
class PhotoFile {
 public:
  // Opens a regular file for reading and writing, not shared with other programs where the
  // system has sharing. When that is refused (read-only, no write bit even for root, held by
  // another program), opens it for reading only, shared, so that the reader still runs and
  // reports first; Writable() is then false. nullptr when the file cannot be opened at all or
  // is not a regular file (a folder, a FIFO, a device).
  static std::unique_ptr<PhotoFile> Open(const std::string& path);
  virtual ~PhotoFile() = default;

  virtual bool Writable() const = 0;
  // The file's bytes, read through the open file.
  virtual ReadStream& Stream() = 0;
  // The last-write time read through the open file: after SetLastWrite, what the file system
  // stored, which may differ from what was asked. False when it cannot be read.
  virtual bool LastWrite(FileInstant& time) = 0;
  // Copies the file to target beside it through a temporary file renamed into place. The copy
  // is whole or not made: it must hold exactly the size the file had when it was opened, and
  // the file must still have that size afterwards. An earlier target that is read-only, a
  // folder, or that cannot be examined is kept and the copy fails. Stops, removes its temporary
  // file and fails when a stop is requested. Windows closes its handle for the copy and opens
  // the file again, for writing only, afterwards.
  virtual bool CopyTo(const std::string& target) = 0;
  // Sets the last-write time alone, through the open file; false when the system refuses it or
  // the file is no longer the regular file that was opened.
  virtual bool SetLastWrite(const FileInstant& time) = 0;
};

}  // namespace shotdater
