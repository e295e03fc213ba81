#pragma once
// Files and folders: tests, listings, and the photo file through which a photo is read, backed up
// and given its time. Paths are UTF-8.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/datetime.h"

namespace shotdater {

// True when the path names an existing folder (following symbolic links).
bool DirectoryExists(const std::string& path);
// True when the path names an existing entry that is not a folder (following symbolic links).
bool FileExists(const std::string& path);

// What a path names, following symbolic links. Only a missing entry is kMissing: a check that
// fails for any other reason (a failing disk or share, no permission to look) is kUnknown, so
// that nothing is taken for absent that may be there.
enum class PathKind { kMissing, kFolder, kFile, kUnknown };
PathKind KindOfPath(const std::string& path);

// A last-write time as the file system keeps it: UTC, with the fraction of its second.
struct FileInstant {
  std::int64_t seconds = 0;       // since 1970-01-01 00:00:00 UTC
  std::uint32_t nanoseconds = 0;  // 0 to 999,999,999 (in steps of 100 on Windows)
  friend bool operator==(const FileInstant&, const FileInstant&) = default;
};

class ReadStream;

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

// True when the path lies on a file system reached over a network (NFS, SMB, a FUSE mount such
// as sshfs), where every call is a round trip; false on a local disk and when it cannot be told.
bool OnNetworkShare(const std::string& path);

// Identity of a folder (device and inode, or volume and file index), to notice folder links
// that lead back to a folder already being walked.
struct FolderId {
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};
// False when the folder cannot be examined.
bool GetFolderId(const std::string& path, FolderId& id);

// A file is told the same way, so that one file reached by two names (dropped twice, through a
// link, a second spelling) is known for one. False when the file cannot be examined.
using FileId = FolderId;
inline bool GetFileId(const std::string& path, FileId& id) {
  return GetFolderId(path, id);
}

// One entry of a folder listing.
struct FolderEntry {
  std::string name;       // without its folder
  bool isFolder = false;  // the entry is a folder, or a link to one
};

// Lists a folder's entries in the order the system returns them, hidden entries and "." and
// ".." included when the system reports them, nothing sorted. Holds one open listing.
class FolderSearch {
 public:
  // Starts the search of the folder (path with a trailing delimiter). A failed start yields
  // no entries and counts as failed.
  explicit FolderSearch(const std::string& folder);
  ~FolderSearch();
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  // Fetches the next entry; false at the end, or when the listing failed. An interrupted read
  // is tried again.
  bool Next(FolderEntry& entry);
  // After Next returned false: true when the listing did not reach its end (it could not be
  // opened, or reading it failed part-way), so that the entries had were not all there are.
  bool Failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A file opened for reading by the date readers. Records are whole or fail.
class ReadStream {
 public:
  virtual ~ReadStream() = default;
  // Reads exactly size bytes; false when fewer arrived.
  virtual bool ReadRecord(void* buffer, std::size_t size) = 0;
  // Moves to an absolute position; false for a negative one. A position past the end is fine.
  virtual bool Seek(std::int32_t position) = 0;
  // The next byte as 0 to 255, or -1 at the end of the file or on a read error.
  virtual int GetC() = 0;
  // The file's length in bytes, -1 when the system cannot tell it. For readers that must check
  // the sizes written in a file against the file itself.
  virtual std::int64_t Length() = 0;
};

// A stream over bytes in memory (kept by the caller), for tests and fuzzing.
std::unique_ptr<ReadStream> MemoryReadStream(const void* data, std::size_t size);

}  // namespace shotdater
