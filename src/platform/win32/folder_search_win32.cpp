// Folder listings on Windows, one entry at a time, over FindFirstFileExW and FindNextFileW.

#include <windows.h>

#include "platform/faults.h"
#include "platform/folder_search.h"
#include "platform/photo_file.h"
#include "platform/win32/file_id_win32.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

// Sets the last error as the fault would.
bool Injected(FaultPoint point, const std::string& folder) {
  if (InjectedFault(point, folder) == Fault::kNone) return false;
  SetLastError(ERROR_IO_DEVICE);
  return true;
}

}  // namespace

struct FolderSearch::Impl {
  std::string folder;
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool holdsFirst = false;  // the first entry came with the start and is not handed out yet
  bool failed = true;
};

FolderSearch::FolderSearch(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  // "*" matches every name, those without a dot included; the search leaves out no entry,
  // hidden and system ones included. The basic level skips the short 8.3 names, which nobody
  // here looks at, and a large fetch reads big folders in fewer calls.
  // No folder named is no folder, not the current one.
  impl_->folder = folder;
  if (folder.empty()) return;
  const std::wstring pattern = win32::WidePath(folder + "*");
  if (pattern.empty()) return;
  if (!Injected(FaultPoint::kListOpen, folder)) {
    impl_->find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &impl_->data,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  }
  impl_->holdsFirst = impl_->find != INVALID_HANDLE_VALUE;
  // A folder in which nothing matches (a drive's root has no "." or "..") is empty, not failed.
  impl_->failed = !impl_->holdsFirst && GetLastError() != ERROR_FILE_NOT_FOUND;
}

// The held folder cannot be moved or removed while it is held (its handle does not share
// deletion), so its path still leads to it.
FolderSearch::FolderSearch(const PhotoFolder& folder) : FolderSearch(folder.Path()) {}

FolderSearch::~FolderSearch() {
  if (impl_->find != INVALID_HANDLE_VALUE) FindClose(impl_->find);
}

bool FolderSearch::Next(FolderEntry& entry) {
  if (impl_->find == INVALID_HANDLE_VALUE) return false;
  if (impl_->holdsFirst) {
    impl_->holdsFirst = false;
  } else if (Injected(FaultPoint::kListNext, impl_->folder) ||
             !FindNextFileW(impl_->find, &impl_->data)) {
    impl_->failed = GetLastError() != ERROR_NO_MORE_FILES;
    FindClose(impl_->find);
    impl_->find = INVALID_HANDLE_VALUE;
    return false;
  }
  entry.name = win32::ToUtf8(impl_->data.cFileName);
  // A folder link (symbolic link or junction) carries the folder bit too; the tag of a reparse
  // point comes in dwReserved0.
  const DWORD attributes = impl_->data.dwFileAttributes;
  entry.isLink = win32::IsNameLink(attributes, impl_->data.dwReserved0);
  entry.isFolder = !entry.isLink && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The listing tells no identity; a folder is known again by its creation time.
  entry.seen = {0, entry.isFolder ? win32::TimeNumber(impl_->data.ftCreationTime) : 0};
  return true;
}

bool FolderSearch::Failed() const {
  return impl_->failed;
}

}  // namespace shotdater
