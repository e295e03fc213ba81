#pragma once
// The photo file through which a photo is read, backed up and given its time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/read_stream.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"

namespace shotdater {

// Whether a file may be where a copy is to go. A folder's listing tells which names it holds:
// a name it does not hold need not be looked for, which on a network share is a round trip.
enum class Earlier {
  kMayExist,   // look before replacing it, and keep what must be kept
  kNotListed,  // the folder's listing, read during this batch, held no such name
};

// A folder whose photos are opened by their names in it: its path is walked once for all of
// them, not once per photo. Shared by the photos of the folder while they are in flight.
// Implemented per platform.
class PhotoFolder {
 public:
  // path: the folder with its trailing delimiter; a link there is followed (the user named
  // it). Never fails: a folder that cannot be held
  // open leaves its photos to be opened by their whole paths, which then fail as they would.
  explicit PhotoFolder(std::string path);
  ~PhotoFolder();
  PhotoFolder(const PhotoFolder&) = delete;
  PhotoFolder& operator=(const PhotoFolder&) = delete;

  const std::string& Path() const { return path_; }

  // What became of a subfolder's open.
  enum class Sub {
    kOpened,
    kFailed,    // it could not be opened (it went, or cannot be read)
    kReplaced,  // a link, or another folder than the listing saw, stands under its name now
  };
  // Opens the subfolder name of parent relative to parent's handle, never through a link, and
  // only when it is still the folder that parent's listing saw (FolderEntry::seen; a zero one,
  // which the listing could not tell, is not compared). A folder swapped for a link to
  // somewhere else between the listing and its walk is not entered.
  static std::shared_ptr<const PhotoFolder> OpenSub(const PhotoFolder& parent,
                                                    const std::string& name, const FileId& seen,
                                                    Sub& outcome);

  // The folder's identity, from its open handle; false when it is not held open.
  bool Identity(FileId& id) const;

  // Removes the regular file of that name in the folder (never a folder or a link): a temporary
  // file that a killed run left beside a photo's backup. False when nothing was removed.
  bool RemoveLeftover(const std::string& name) const;

 private:
  friend class PhotoFile;
  friend class FolderSearch;
  PhotoFolder(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  std::string path_;
  std::intptr_t handle_;  // the system's handle of the open folder, when it could be opened
};

// What a backup copy came to.
struct CopyResult {
  bool whole = false;  // the copy is in place under its name, whole
  // Its last-write time, read back once it was complete, closed and named; none when it could
  // not be read. Some file systems set a new file's time themselves, at its close or rename.
  std::optional<FileInstant> lastWrite;
  explicit operator bool() const { return whole; }
};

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
  // The same for the photo of that name in folder, which the photo then keeps.
  static std::unique_ptr<PhotoFile> Open(std::shared_ptr<const PhotoFolder> folder,
                                         const std::string& name);
  virtual ~PhotoFile() = default;

  // Whether photos may be opened before it is their turn, so that photos in flight learn which
  // file they are from the open itself: true where opens do not exclude one another (Linux);
  // false on Windows, where a photo is opened unshared and one waiting for its turn would lock
  // out the treatment before it.
  static bool OpenedBeforeTheirTurn();

  virtual bool Writable() const = 0;
  // The file's identity as its open told it, at no cost; false where the open does not tell it.
  virtual bool Identity(FileId& id) const = 0;
  // Reads the file's status again, for a photo opened before another treatment of the same file
  // set its time. False when it cannot be read.
  virtual bool Refresh() = 0;
  // The file's bytes, read through the open file.
  virtual ReadStream& Stream() = 0;
  // The last-write time read through the open file: after SetLastWrite, what the file system
  // stored, which may differ from what was asked. False when it cannot be read.
  virtual bool LastWrite(FileInstant& time) = 0;
  // Copies the file to target beside it (a whole path; in the photo's folder, that folder's
  // handle is used). The copy is whole or not made: it must hold exactly the size the file had
  // when it was opened, and the file must still have that size afterwards. Without an earlier
  // target the finished copy is given the target's name at once where the system can (Linux:
  // it has no name at all until then); an earlier target is replaced through a temporary name
  // (TemporarySuffix) renamed over it. Once complete, closed and named, the copy gets the
  // times the photo had when it was opened (Windows: its last-write time, as the copy made
  // it), which are then read back. The copy has the photo's permissions, made so from the start
  // where the process's file mode mask allows. With Earlier::kMayExist, an earlier target that
  // is read-only, a folder, or that cannot be examined is kept and the copy fails; with
  // kNotListed the target is not looked for. Stops, removes its temporary file and fails when a
  // stop is requested. Windows closes its handle for the copy and opens the file again, for
  // writing only, afterwards.
  CopyResult CopyTo(const std::string& target, Earlier earlier = Earlier::kMayExist) {
    return Copy(target, earlier);
  }
  // Sets the last-write time, through the open file; false when the system refuses it or the
  // file is no longer the regular file that was opened. The access time stays as it was when the
  // file was opened: on Linux it is set to that as well, since some FUSE drivers (exFAT, FAT)
  // ignore a time left out and would then keep neither.
  virtual bool SetLastWrite(const FileInstant& time) = 0;

 protected:
  virtual CopyResult Copy(const std::string& target, Earlier earlier) = 0;
};

}  // namespace shotdater
