#pragma once
// The batch: one drop of files and folders, the type filter, the file step and the folder walk.

#include <deque>
#include <string>
#include <vector>

#include "batch/host.h"
#include "exifdate/exifdate.h"
#include "platform/files.h"

namespace shotdater {

class Batch {
 public:
  explicit Batch(Host& host) : host_(host) {}

  // Treats one drop: the paths in the order given. A drop that arrives while a batch runs (from
  // within the host's ProcessMessages) is held and runs after it, in arrival order. Once a stop
  // is requested, no further file or folder is started, and held drops are dropped.
  void WMDropFiles(const std::vector<std::string>& paths);
  // Walks one folder: its subfolders first (when the option is on), then its line, then its files.
  void SearchFolder(const std::string& path);

  void SetControlsEnabled(bool enabled);
  void BeginBusyCursor();
  void EndBusyCursor();

  bool IsRunning() const { return running_; }

 private:
  using Reader = int (*)(ReadStream*, DateText&, LineSink&);
  // The reader for a file name, or nullptr when no enabled kind matches.
  Reader TypeFilter(const std::string& name) const;
  void FileStep(const std::string& path, const std::string& logName, Reader reader);
  void RunDrop(const std::vector<std::string>& paths);

  Host& host_;
  DateText dateText_;
  TCursor savedCursor_ = crDefault;
  bool running_ = false;
  std::deque<std::vector<std::string>> heldDrops_;
  std::vector<FolderId> walkPath_;  // folders on the current walk path, to notice loops
};

}  // namespace shotdater
