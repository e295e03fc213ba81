// Folder listings on Windows, one entry at a time, over FindFirstFileExW and FindNextFileW.

#include <windows.h>

#include "platform/folder_search.h"
#include "platform/photo_file.h"
#include "platform/win32/file_id_win32.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/system_error_win32.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

bool NoFind(HANDLE find) {
  return find == INVALID_HANDLE_VALUE;
}

}  // namespace

struct FolderSearch::Impl {
  std::string folder;
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool holdsFirst = false;  // the first entry came with the start and is not handed out yet
  bool failed = true;

  // The error of the next entry's fetch; none when it came.
  SystemError NextFound();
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
  constexpr const char* kWhat = "FindFirstFileExW";
  const SystemResult<HANDLE> found = win32::Made(
      kWhat, [&] { return win32::Calls().findFirstFile(pattern.c_str(), &impl_->data); }, NoFind);
  impl_->find = found.value;
  impl_->holdsFirst = impl_->find != INVALID_HANDLE_VALUE;
  // A folder in which nothing matches (a drive's root has no "." or "..") is empty, not failed.
  impl_->failed = !impl_->holdsFirst && !found.error.Is(ERROR_FILE_NOT_FOUND);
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
  } else if (const SystemError error = impl_->NextFound()) {
    impl_->failed = !error.Is(ERROR_NO_MORE_FILES);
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

SystemError FolderSearch::Impl::NextFound() {
  constexpr const char* kWhat = "FindNextFileW";
  return win32::Made(
             kWhat, [&] { return win32::Calls().findNextFile(find, &data); },
             [](BOOL found) { return !found; })
      .error;
}

bool FolderSearch::Failed() const {
  return impl_->failed;
}

}  // namespace shotdater
