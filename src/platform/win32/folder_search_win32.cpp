// Folder listings on Windows, one entry at a time, over FindFirstFileExW and FindNextFileW.

#include <windows.h>

#include "platform/files.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

struct FolderSearch::Impl {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool holdsFirst = false;  // the first entry came with the start and is not handed out yet
};

FolderSearch::FolderSearch(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  // "*" matches every name, those without a dot included; the search leaves out no entry,
  // hidden and system ones included. The basic level skips the short 8.3 names, which nobody
  // here looks at, and a large fetch reads big folders in fewer calls.
  // No folder named is no folder, not the current one.
  if (folder.empty()) return;
  const std::wstring pattern = win32::WidePath(folder + "*");
  if (pattern.empty()) return;
  impl_->find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &impl_->data,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  impl_->holdsFirst = impl_->find != INVALID_HANDLE_VALUE;
}

FolderSearch::~FolderSearch() {
  if (impl_->find != INVALID_HANDLE_VALUE) FindClose(impl_->find);
}

bool FolderSearch::Next(FolderEntry& entry) {
  if (impl_->find == INVALID_HANDLE_VALUE) return false;
  if (impl_->holdsFirst) {
    impl_->holdsFirst = false;
  } else if (!FindNextFileW(impl_->find, &impl_->data)) {
    return false;
  }
  entry.name = win32::ToUtf8(impl_->data.cFileName);
  // A folder link (symbolic link or junction) carries the folder bit too.
  entry.isFolder = (impl_->data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

}  // namespace shotdater
