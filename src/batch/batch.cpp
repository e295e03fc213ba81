#include "batch/batch.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "base/stop.h"
#include "base/texts.h"
#include "batch/folder_listing.h"
#include "batch/photos_in_flight.h"
#include "batch/tally.h"
#include "platform/file_id.h"
#include "platform/machine_state.h"
#include "platform/path_kind.h"
#include "platform/paths.h"
#include "platform/photo_file.h"
#include "stamp/stamp.h"

namespace shotdater {

namespace {

// Leaves a state on every way out of a scope, exceptions included.
template <typename F>
class OnExit {
 public:
  explicit OnExit(F f) : f_(std::move(f)) {}
  ~OnExit() { f_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F f_;
};

// How many photos of a folder on a local disk are handed in between two choices of how many are
// in flight: a choice costs about the system calls of one photo.
constexpr std::size_t kPhotosBetweenChoices = 256;

}  // namespace

void Batch::WMDropFiles(const std::vector<std::string>& paths) {
  // A drop that arrives while a batch runs (or while its warning is shown) comes here from the
  // host's message loop; it waits for the running batch instead of nesting inside it.
  if (running_) {
    heldDrops_.push_back(paths);
    return;
  }
  running_ = true;
  ClearBatchStop();
  // Workers render dates while the window's messages run; a change of the regional settings
  // meanwhile waits for the end of the batch.
  const unsigned jobs = JobsFor(paths);
  chooseOnTheWay_ = jobs == kDefaultJobs;
  chosenFrom_ = FileData::kUnknown;
  confirming_ = false;
  std::optional<FormatSettingsHold> holdFormat;
  if (jobs != 1) holdFormat.emplace();
  PhotosInFlight photos(host_, jobs);
  photos_ = &photos;
  ran_ = false;
  tookAny_ = false;
  OnExit stop([this, &photos] {
    tally_ = photos.Tally();
    stopped_ = BatchStopRequested();
    photos_ = nullptr;
    running_ = false;
    heldDrops_.clear();
  });
  RunDrop(paths, true);
  while (!heldDrops_.empty() && !BatchStopRequested()) {
    const std::vector<std::string> next = std::move(heldDrops_.front());
    heldDrops_.pop_front();
    RunDrop(next, false);
  }
}

void Batch::Stop() {
  if (running_) RequestBatchStop();
}

std::size_t Batch::PhotosDone() const {
  return photos_ ? photos_->Tally().Photos() : tally_.Photos();
}

void Batch::LogSummary(LineSink& log) const {
  if (ran_) shotdater::LogSummary(log, tally_, stopped_);
}

unsigned Batch::JobsFor(const std::vector<std::string>& paths) const {
  if (jobs_ != kDefaultJobs) return jobs_;
  for (const std::string& path : paths) {
    if (OnNetworkShare(path)) return kJobsOnShare;
  }
  return kDefaultJobs;
}

unsigned JobsOnLocalDisk(FileData firstPhoto, unsigned freeCores) {
  if (firstPhoto == FileData::kFromDevice) return kJobsFromDevice;
  if (freeCores < kFreeCoresForWorkers) return kJobsOnLocalDisk;
  return std::min(freeCores, kJobsWithFreeCores);
}

void Batch::ChooseInFlight(const std::string& photoPath) {
  if (!chooseOnTheWay_) return;
  // Asked without waiting: one read that refuses rather than waits, and the load right now.
  const FileData data = FirstBytesOf(photoPath);
  // One photo that the system let go of among photos in memory does not make a folder one to
  // read from the device: the next photo must say so too.
  if (data == FileData::kFromDevice && chosenFrom_ != FileData::kFromDevice && !confirming_) {
    confirming_ = true;
    return;
  }
  confirming_ = false;
  chosenFrom_ = data;
  // The workers at work now are this batch's own load, not another program's.
  photos_->SetInFlight(JobsOnLocalDisk(data, FreeCores(photos_->WorkersAtWork())));
}

void Batch::RunDrop(const std::vector<std::string>& paths, bool first) {
  if (!AnyKindChecked()) {
    host_.ShowWarning(MessageText(Message::kWarnNoKind), MessageText(Message::kWarnNoKindTitle));
    return;
  }
  host_.SetBusy(true);
  OnExit leaveBusy([this] { host_.SetBusy(false); });
  // A drop held while a batch ran keeps that batch's lines: what happened stays readable.
  if (first) {
    host_.ClearLog();
  } else {
    Log(*photos_, Message::kDropSeparator);
  }
  ForgetDropFolders();
  ran_ = true;
  TreatPaths(paths);
  // Also after a stop: the photos in flight finish, and their lines belong to the log.
  photos_->WriteAll();
}

void Batch::TreatPaths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (BatchStopRequested()) return;
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::kFolder) {
      tookAny_ = true;
      WalkFolder(path);
      continue;
    }
    if (kind == PathKind::kUnknown) {
      // Something may be there that could not be looked at (a failing card or share): it is
      // told, never passed over as if it had gone.
      const std::string name = ExtractFileName(path);
      Log(*photos_, Message::kFileName, {name.empty() ? path : name});
      Log(*photos_, Message::kFolderUnreadable);
      continue;
    }
    if (kind != PathKind::kFile) continue;
    const std::string name = ExtractFileName(path);
    if (PhotoReader reader = TypeFilter(name)) {
      tookAny_ = true;
      if (NoteDroppedFile(path.substr(0, path.size() - name.size())) || confirming_) {
        ChooseInFlight(path);
      }
      FileStep(PhotoJob(path, name, reader));
    } else {
      // A dropped file is answered, even when it is nothing to change; files met in a folder
      // are not, or a folder of mixed files would bury its photos' lines.
      Log(*photos_, Message::kNotAKind, {name.empty() ? path : name});
    }
  }
}

void Batch::ForgetDropFolders() {
  // The backups of an earlier drop are all made: its photos ended with it.
  dropFolders_.clear();
  dropFoldersKnown_ = true;
  lastDroppedFolder_.clear();
}

bool Batch::FirstInThisDrop(const FileId& folder) {
  return dropFolders_.insert(folder).second && dropFoldersKnown_;
}

bool Batch::NoteDroppedFile(std::string folder) {
  // A dropped file may be backed up in its folder while a listing of that folder is read.
  if (folder.empty()) folder = IncludeTrailingPathDelimiter(".");
  if (folder == lastDroppedFolder_) return false;
  lastDroppedFolder_ = folder;
  FileId id;
  if (GetFileId(folder, id)) {
    FirstInThisDrop(id);
  } else {
    dropFoldersKnown_ = false;
  }
  return true;
}

void Batch::WalkFolder(const std::string& path) {
  WalkHeld(std::make_shared<const PhotoFolder>(IncludeTrailingPathDelimiter(path)));
}

void Batch::WalkHeld(const std::shared_ptr<const PhotoFolder>& held) {
  const std::string& folder = held->Path();

  // A folder mounted again inside itself would be walked again and again; such a folder is
  // passed over.
  FileId id;
  const bool identified = held->Identity(id);
  if (identified && std::find(walkPath_.begin(), walkPath_.end(), id) != walkPath_.end()) return;
  if (identified) walkPath_.push_back(id);
  OnExit leaveFolder([this, identified] {
    if (identified) walkPath_.pop_back();
  });

  // One listing serves both passes: a folder on a network share costs one listing, not two.
  // A listing that fails (a failing card or share) is told once; what was listed before the
  // failure is still treated.
  const FolderListing listing(*held);
  if (host_.IsChecked(Option::kSubDir)) {
    bool stopped = false;
    listing.EachFolder([&](std::string_view name, const FileId& seen) {
      if (BatchStopRequested()) {
        stopped = true;
        return false;
      }
      PhotoFolder::Sub outcome;
      const std::string subName(name);
      const std::shared_ptr<const PhotoFolder> sub =
          PhotoFolder::OpenSub(*held, subName, seen, outcome);
      if (sub) {
        WalkHeld(sub);
      } else {
        // Nothing is done in a folder that is not the one listed, nor in one that went.
        Log(*photos_, Message::kFolderSearched, {IncludeTrailingPathDelimiter(folder + subName)});
        Log(*photos_, outcome == PhotoFolder::Sub::kReplaced ? Message::kFolderReplaced
                                                             : Message::kFolderUnreadable);
      }
      return true;
    });
    if (stopped) return;
  }

  if (BatchStopRequested()) return;
  Log(*photos_, Message::kFolderSearched, {folder});
  // The subfolders' lines came before this folder's: its failure is told right under its line.
  const bool toldEarly = listing.Failed() && host_.IsChecked(Option::kSubDir);
  if (toldEarly) Log(*photos_, Message::kFolderUnreadable);

  // A backup whose name the listing lacks is not looked for, unless this drop may have made
  // it meanwhile (the folder reached a second time, or a dropped file in it) or the listing
  // is not whole.
  const bool listingTells = identified && FirstInThisDrop(id) && !listing.Failed();
  const bool backups = host_.IsChecked(Option::kBackup);
  const Leftovers leftovers(listing);
  std::size_t sinceChosen = 0;
  listing.Each([&](std::string_view name, bool) {
    if (BatchStopRequested()) return false;
    if (PhotoReader reader = TypeFilter(name)) {
      PhotoJob job(folder + std::string(name), std::string(name), reader);
      // A folder's photos need not all be where its first one is (some viewed already, some
      // copied since): asked again now and then.
      if (sinceChosen++ % kPhotosBetweenChoices == 0 || confirming_) {
        ChooseInFlight(job.path);
      }
      job.folder = held;
      // The backup's name is made here only where the listing needs it.
      std::string backup;
      if ((backups && listingTells) || !leftovers.Empty()) {
        backup = BackupName(job.logName);
        if (backups && listingTells && !listing.MayHold(backup)) {
          job.earlierBackup = Earlier::kNotListed;
        }
        job.leftovers = leftovers.Of(backup);
      }
      FileStep(std::move(job), backup);
    }
    return true;
  });
  if (listing.Failed() && !toldEarly && !BatchStopRequested()) {
    Log(*photos_, Message::kFolderUnreadable);
  }
}

PhotoReader Batch::TypeFilter(std::string_view name) const {
  const FileKind* kind = KindOfName(name);
  if (kind == nullptr || !host_.IsChecked(kind->box)) return nullptr;
  if (movieHeaderTime_ == MovieHeaderTime::kLocal && kind->localHeaderReader != nullptr)
    return kind->localHeaderReader;
  return kind->reader;
}

bool Batch::AnyKindChecked() const {
  for (const FileKind& kind : FileKinds()) {
    if (host_.IsChecked(kind.box)) return true;
  }
  return false;
}

void Batch::FileStep(PhotoJob job, const std::string& backupName) {
  job.preview = mode_.preview;
  job.restore = mode_.restore;
  // The backup option is read now, on the batch's thread, as the photo's turn comes.
  if (host_.IsChecked(Option::kBackup) && !mode_.restore) {
    job.backup = backupName.empty()
                     ? BackupName(job.path)
                     : job.path.substr(0, job.path.size() - job.logName.size()) + backupName;
  }
  photos_->Treat(std::move(job));
}

}  // namespace shotdater
