#include "batch/batch.h"

#include <algorithm>

#include "platform/exception.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/stop.h"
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

}  // namespace

void Batch::WMDropFiles(const std::vector<std::string>& paths) {
  // A drop that arrives while a batch runs (or while its warning is shown) comes here from the
  // host's message loop; it waits for the running batch instead of nesting inside it.
  if (running_) {
    heldDrops_.push_back(paths);
    return;
  }
  running_ = true;
  OnExit stop([this] {
    running_ = false;
    heldDrops_.clear();
  });
  RunDrop(paths);
  while (!heldDrops_.empty() && !StopRequested()) {
    const std::vector<std::string> next = std::move(heldDrops_.front());
    heldDrops_.pop_front();
    RunDrop(next);
  }
}

void Batch::RunDrop(const std::vector<std::string>& paths) {
  if (!host_.IsChecked(Option::kCr2) && !host_.IsChecked(Option::kJpg)) {
    host_.ShowWarning(MessageText(Message::kWarnNoKind), MessageText(Message::kWarnNoKindTitle));
    return;
  }
  BeginBusyCursor();
  SetControlsEnabled(false);
  OnExit leaveBusy([this] {
    SetControlsEnabled(true);
    EndBusyCursor();
  });
  host_.ClearLog();

  for (const std::string& path : paths) {
    if (StopRequested()) return;
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::kFolder) {
      SearchFolder(path);
      continue;
    }
    if (kind == PathKind::kUnknown) {
      // Something may be there that could not be looked at (a failing card or share): it is
      // told, never passed over as if it had gone.
      const std::string name = ExtractFileName(path);
      Log(host_, Message::kFileName, {name.empty() ? path : name});
      Log(host_, Message::kFolderUnreadable);
      continue;
    }
    if (kind != PathKind::kFile) continue;
    const std::string name = ExtractFileName(path);
    if (Reader reader = TypeFilter(name)) FileStep(path, name, reader);
  }
}

void Batch::SearchFolder(const std::string& path) {
  const std::string folder = IncludeTrailingPathDelimiter(path);

  // A folder link that leads back to a folder on the current walk path would be walked again
  // and again; such a folder is passed over.
  FolderId id;
  const bool identified = GetFolderId(folder, id);
  if (identified && std::find(walkPath_.begin(), walkPath_.end(), id) != walkPath_.end()) return;
  if (identified) walkPath_.push_back(id);
  OnExit leaveFolder([this, identified] {
    if (identified) walkPath_.pop_back();
  });

  // A listing that fails (a failing card or share) is told once, under the folder's line; what
  // was listed before the failure is still treated.
  bool unreadable = false;
  if (host_.IsChecked(Option::kSubDir)) {
    // The names are read first and the listing closed before descending, so a deep tree holds
    // no open listing per level.
    std::vector<std::string> subfolders;
    {
      FolderSearch search(folder);
      FolderEntry entry;
      while (search.Next(entry)) {
        if (entry.isFolder && entry.name != "." && entry.name != "..") {
          subfolders.push_back(std::move(entry.name));
        }
      }
      unreadable = search.Failed();
    }
    for (const std::string& name : subfolders) {
      if (StopRequested()) return;
      SearchFolder(folder + name);
    }
  }

  if (StopRequested()) return;
  Log(host_, Message::kFolderSearched, {folder});
  if (unreadable) Log(host_, Message::kFolderUnreadable);

  FolderSearch search(folder);
  FolderEntry entry;
  while (!StopRequested() && search.Next(entry)) {
    if (Reader reader = TypeFilter(entry.name)) FileStep(folder + entry.name, entry.name, reader);
  }
  if (search.Failed() && !unreadable) Log(host_, Message::kFolderUnreadable);
}

Batch::Reader Batch::TypeFilter(const std::string& name) const {
  const std::string extension = UpperCase(ExtractFileExt(name));
  if (host_.IsChecked(Option::kJpg) && (extension == ".JPG" || extension == ".JPEG")) {
    return &ReadJpegDate;
  }
  // The RAW box covers Canon's raw files of both generations.
  if (host_.IsChecked(Option::kCr2) && extension == ".CR2") return &ReadCr2Date;
  if (host_.IsChecked(Option::kCr2) && extension == ".CR3") return &ReadCr3Date;
  return nullptr;
}

void Batch::FileStep(const std::string& path, const std::string& logName, Reader reader) {
  Log(host_, Message::kFileName, {logName});
  {
    // One open for the reader and the stamping step alike; closed before the window gets its
    // turn, so that no photo stays open while other messages run.
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
    if (reader(photo ? &photo->Stream() : nullptr, dateText_, host_) != 0) return;
    try {
      StampFileDate(*photo, path, dateText_, host_.IsChecked(Option::kBackup), host_);
    } catch (const Exception& error) {
      // One file's error is that file's line; the batch goes on with the next file.
      Log(host_, Message::kFailedWith, {error.Message()});
      return;
    }
  }
  host_.Repaint();
  host_.ProcessMessages();
}

void Batch::SetControlsEnabled(bool enabled) {
  for (BusyControl control : {BusyControl::kExit, BusyControl::kSubDir, BusyControl::kJpg,
                              BusyControl::kCr2, BusyControl::kBackup}) {
    host_.SetControlEnabled(control, enabled);
  }
}

void Batch::BeginBusyCursor() {
  savedCursor_ = host_.ScreenCursor();
  host_.SetScreenCursor(crHourGlass);
}

void Batch::EndBusyCursor() {
  host_.SetScreenCursor(savedCursor_);
}

}  // namespace shotdater
