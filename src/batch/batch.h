#pragma once
// The batch: one drop of files and folders, the type filter, the file step and the folder walk.

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "batch/host.h"
#include "batch/photo_work.h"
#include "batch/tally.h"
#include "exifdate/movie_reader.h"
#include "platform/file_id.h"
#include "platform/machine_state.h"

namespace shotdater {

class PhotosInFlight;

// How many photos a batch keeps in flight on a network share: enough to hide its round trips,
// few enough that memory stays small.
inline constexpr unsigned kJobsOnShare = 16;
// On a local disk it depends on where the data is and on the machine (bench/local-jobs.sh):
// photos whose data must come from the device keep it busy with this many in flight, the way a
// card or a disk not read since boot is fastest;
inline constexpr unsigned kJobsFromDevice = 32;
// photos in memory take microseconds, so workers pay only with cores to spare: where at least
// kFreeCoresForWorkers cores are free, one worker for each free core (the batch's own thread
// mostly waits for them; two workers beat one photo at a time on two quiet cores), up to this
// many (more lost to the system's own locks on 15 cores);
inline constexpr unsigned kJobsWithFreeCores = 4;
inline constexpr unsigned kFreeCoresForWorkers = 2;
// else one photo after the other (two busy cores; Windows, which tells neither cheaply).
inline constexpr unsigned kJobsOnLocalDisk = 1;
// Unless told otherwise, a batch chooses from the drop that starts it (drops held meanwhile keep
// that choice): kJobsOnShare when a dropped item lies on a network share; else, on a local disk,
// anew at each folder's first photo (and a dropped file's, from another folder) from whether its
// data is in memory and how many cores are free.
inline constexpr unsigned kDefaultJobs = 0;

// What a batch does to each photo. preview: writes its lines as a run would, and changes
// nothing; restore: puts back the time its backup holds instead of its shot time.
struct BatchMode {
  bool preview = false;
  bool restore = false;
};

// How many photos in flight on a local disk, from where the first photo of a folder has its
// data and how many cores are free.
unsigned JobsOnLocalDisk(FileData firstPhoto, unsigned freeCores);

class Batch {
 public:
  // jobs: how many photos may be in flight at once; 1 treats one photo after the other on the
  // batch's own thread; kDefaultJobs chooses from the drop that starts each batch. The log is
  // the same either way.
  explicit Batch(Host& host, unsigned jobs = kDefaultJobs, BatchMode mode = {})
      : host_(host), jobs_(jobs), mode_(mode) {}

  // Treats one drop: the paths in the order given. A drop that arrives while a batch runs (from
  // within the host's ProcessMessages) is held and runs after it, in arrival order, its lines
  // below a separator. Once a stop is requested (Stop, or the
  // program's), no further file or folder is started, and held drops are dropped; photos
  // already in flight finish and their lines are written.
  void WMDropFiles(const std::vector<std::string>& paths);
  // The user's stop of the running batch; nothing when none runs.
  void Stop();
  // Photos of the running (or the last) batch written out so far, held drops included.
  std::size_t PhotosDone() const;
  // The last batch's summary line, its held drops included, once it is over: what it changed,
  // what failed, and whether it was stopped. Nothing when it treated nothing (the warning).
  void LogSummary(LineSink& log) const;
  const BatchTally& LastTally() const { return tally_; }
  // Whether the last batch took any dropped item: a folder, or a file of a chosen kind.
  bool TookAnything() const { return tookAny_; }

  bool IsRunning() const { return running_; }

  // How movies' header times are read: as UTC, as the format defines them, unless the user's
  // camera writes its local time there.
  void SetMovieHeaderTime(MovieHeaderTime headerTime) { movieHeaderTime_ = headerTime; }
  MovieHeaderTime HeaderTimeOfMovies() const { return movieHeaderTime_; }

 private:
  // The reader for a file name, or nullptr when no enabled kind matches.
  PhotoReader TypeFilter(std::string_view name) const;
  // Whether the box of any kind is checked.
  bool AnyKindChecked() const;
  // backupName: the backup's name beside the photo, when the batch has made it already.
  void FileStep(PhotoJob job, const std::string& backupName = {});
  // first: the drop that started the batch, which empties the log.
  void RunDrop(const std::vector<std::string>& paths, bool first);
  unsigned JobsFor(const std::vector<std::string>& paths) const;
  void TreatPaths(const std::vector<std::string>& paths);
  // On a local disk by default: chooses how many photos are in flight from this photo on.
  void ChooseInFlight(const std::string& photoPath);
  // A dropped folder: reached through a link when the user dropped one.
  void WalkFolder(const std::string& path);
  // A folder held open: its subfolders are opened relative to it, none through a link.
  void WalkHeld(const std::shared_ptr<const PhotoFolder>& held);
  // Notes that this drop may make backups in the folder. False when it did so before (or the
  // folder cannot be told): its listing may then lack a backup that a photo in flight makes.
  bool FirstInThisDrop(const FileId& folder);
  void ForgetDropFolders();
  // folder: the dropped file's path up to its name. True when it is another folder than the
  // dropped file's before.
  bool NoteDroppedFile(std::string folder);

  Host& host_;
  const unsigned jobs_;
  const BatchMode mode_;
  MovieHeaderTime movieHeaderTime_ = MovieHeaderTime::kUtc;
  bool chooseOnTheWay_ = false;  // this batch chooses anew at each folder
  // The data of the photo the latest choice was made from, and whether a photo not in memory
  // waits for the next one to say the same before the choice follows it.
  FileData chosenFrom_ = FileData::kUnknown;
  bool confirming_ = false;
  PhotosInFlight* photos_ = nullptr;  // while a batch runs: where photos and lines go
  bool running_ = false;
  std::deque<std::vector<std::string>> heldDrops_;
  std::vector<FileId> walkPath_;  // folders on the current walk path, to notice loops
  // Folders where this drop treats photos, and whether every one of them could be told.
  std::set<FileId> dropFolders_;
  bool dropFoldersKnown_ = true;
  std::string lastDroppedFolder_;
  BatchTally tally_;
  bool stopped_ = false;
  bool ran_ = false;  // the last batch got past the warning
  bool tookAny_ = false;
};

}  // namespace shotdater
