// Each call of the Win32 half's table told to the fault hook as the point it stands for, with
// the path it is given (a listing's next entry: the folder its search started in).

#include "support/system_faults.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/system_calls_win32.h"
#include "platform/win32/wide_string.h"

namespace shotdater::test {

namespace {

using win32::SystemCalls;

std::atomic<FaultHook> hook{nullptr};

Fault At(FaultPoint point, std::string_view what) {
  const FaultHook current = hook.load();
  return current == nullptr ? Fault::kNone : current(point, what);
}

const SystemCalls& Own() {
  return win32::SystemsOwnCalls();
}

// As a failing disk says it.
constexpr DWORD kIoError = ERROR_IO_DEVICE;

std::mutex listingsMutex;
std::map<HANDLE, std::string> listings;  // a search's handle, and its folder

DWORD GetAttributes(const wchar_t* path) {
  if (At(FaultPoint::kExamine, win32::ToUtf8(path)) != Fault::kNone) {
    SetLastError(kIoError);
    return INVALID_FILE_ATTRIBUTES;
  }
  return Own().getFileAttributes(path);
}

HANDLE FindFirst(const wchar_t* pattern, WIN32_FIND_DATAW* data) {
  std::string folder = win32::ToUtf8(pattern);
  if (!folder.empty() && folder.back() == '*') folder.pop_back();
  if (At(FaultPoint::kListOpen, folder) != Fault::kNone) {
    SetLastError(kIoError);
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE find = Own().findFirstFile(pattern, data);
  if (find != INVALID_HANDLE_VALUE) {
    const std::lock_guard lock(listingsMutex);
    listings[find] = folder;
  }
  return find;
}

BOOL FindNext(HANDLE find, WIN32_FIND_DATAW* data) {
  std::string folder;
  {
    const std::lock_guard lock(listingsMutex);
    if (const auto found = listings.find(find); found != listings.end()) folder = found->second;
  }
  if (At(FaultPoint::kListNext, folder) != Fault::kNone) {
    SetLastError(kIoError);
    return FALSE;
  }
  return Own().findNextFile(find, data);
}

HANDLE Create(const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) {
  constexpr DWORD kSubfolder = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  if ((flags & kSubfolder) == kSubfolder &&
      At(FaultPoint::kSubOpen, win32::ToUtf8(path)) != Fault::kNone) {
    SetLastError(kIoError);
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE file = Own().createFile(path, access, sharing, disposition, flags);
  // A photo's open, for reading (and writing), stands as opened once it is made.
  const bool photo = disposition == OPEN_EXISTING && (flags & FILE_FLAG_BACKUP_SEMANTICS) == 0 &&
                     (access & GENERIC_READ) != 0;
  if (photo && file != INVALID_HANDLE_VALUE &&
      At(FaultPoint::kOpen, win32::ToUtf8(path)) != Fault::kNone) {
    CloseHandle(file);
    SetLastError(kIoError);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

BOOL SetLastWrite(HANDLE file, const FILETIME* lastWrite) {
  switch (At(FaultPoint::kSetTimes, {})) {
    case Fault::kNone:
      return Own().setLastWriteTime(file, lastWrite);
    case Fault::kIgnored:
      return TRUE;
    case Fault::kShifted: {
      ULARGE_INTEGER time;
      time.LowPart = lastWrite->dwLowDateTime;
      time.HighPart = lastWrite->dwHighDateTime;
      time.QuadPart += static_cast<ULONGLONG>(kShiftSeconds) * 10'000'000;
      FILETIME shifted;
      shifted.dwLowDateTime = time.LowPart;
      shifted.dwHighDateTime = time.HighPart;
      return Own().setLastWriteTime(file, &shifted);
    }
    default:
      SetLastError(kIoError);
      return FALSE;
  }
}

// A copy that ends early, as a share that reports the end too soon: only an empty file is made.
BOOL Copy(const wchar_t* source, const wchar_t* target, LPPROGRESS_ROUTINE progress, BOOL* cancel) {
  if (At(FaultPoint::kCopyStep, {}) != Fault::kEndsEarly) {
    return Own().copyFile(source, target, progress, cancel);
  }
  const HANDLE file = Own().createFile(target, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags) {
  if (At(FaultPoint::kName, win32::ToUtf8(to)) != Fault::kNone) {
    SetLastError(kIoError);
    return FALSE;
  }
  return Own().moveFile(from, to, flags);
}

constexpr SystemCalls kFaulty{GetAttributes, FindFirst, FindNext, Create, SetLastWrite, Copy, Move};

}  // namespace

void SetSystemFaults(FaultHook next) {
  hook = next;
  win32::Calls() = next == nullptr ? Own() : kFaulty;
}

}  // namespace shotdater::test
