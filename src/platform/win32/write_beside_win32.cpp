#include "platform/win32/write_beside_win32.h"

#include <windows.h>

#include "platform/stop.h"
#include "platform/win32/wide_string.h"

namespace shotdater::win32 {

namespace {

void Remove(const std::wstring& path) {
  // A copy of a read-only file is read-only itself, and Windows deletes no read-only file.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

DWORD CALLBACK CancelOnStop(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                            DWORD, HANDLE, HANDLE, LPVOID) {
  return StopRequested() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

}  // namespace

bool WriteBeside(const std::wstring& target, bool keepAttributes,
                 const std::function<Written(const std::wstring& sibling)>& write) {
  if (target.empty()) return false;
  // Windows refuses to replace a read-only file, administrators included. Wine leaves that to
  // the Unix permission bits, which root passes; the attribute is looked at here as well, so
  // that a read-only file stays as it is whoever runs the program, wherever.
  const DWORD old = GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;

  const std::wstring stem = target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // The longer name may cross the classic limit that the target stays under.
    const std::wstring sibling = LongPath(stem + std::to_wstring(attempt));
    const Written written = write(sibling);
    if (written == Written::kNameTaken) continue;
    bool ok = written == Written::kDone;
    if (ok && keepAttributes && exists) SetFileAttributesW(sibling.c_str(), old);
    if (ok) ok = MoveFileExW(sibling.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) Remove(sibling);
    return ok;
  }
  return false;
}

bool CopyBeside(const std::wstring& source, const std::wstring& target) {
  if (source.empty()) return false;
  return WriteBeside(target, false, [&source](const std::wstring& sibling) {
    BOOL cancel = FALSE;
    if (!CopyFileExW(source.c_str(), sibling.c_str(), CancelOnStop, nullptr, &cancel,
                     COPY_FILE_FAIL_IF_EXISTS)) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Written::kNameTaken
                                                                         : Written::kFailed;
    }
    // Some systems (Wine among them) copy to the end whatever the progress routine answers: a
    // stop that came meanwhile still discards the copy.
    return StopRequested() ? Written::kFailed : Written::kDone;
  });
}

}  // namespace shotdater::win32
