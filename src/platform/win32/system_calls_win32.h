#pragma once
// The Win32 calls through which the Windows half reaches storage, in one table: a test puts its
// own versions in place of any of them (a failing disk, a flaky share, a file system that
// ignores times), and no call site holds a hook of its own.

#include <windows.h>

namespace shotdater::win32 {

struct SystemCalls {
  DWORD (*getFileAttributes)(const wchar_t* path);
  // FindFirstFileExW with the basic level, names matched, a large fetch.
  HANDLE (*findFirstFile)(const wchar_t* pattern, WIN32_FIND_DATAW* data);
  BOOL (*findNextFile)(HANDLE find, WIN32_FIND_DATAW* data);
  // CreateFileW without security attributes or a template.
  HANDLE(*createFile)
  (const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags);
  // SetFileTime of the last-write time alone.
  BOOL (*setLastWriteTime)(HANDLE file, const FILETIME* lastWrite);
  // CopyFileExW that fails when the new name is taken.
  BOOL(*copyFile)
  (const wchar_t* source, const wchar_t* target, LPPROGRESS_ROUTINE progress, BOOL* cancel);
  BOOL (*moveFile)(const wchar_t* from, const wchar_t* to, DWORD flags);
};

// The table in use. Read without a lock: a test changes it only while no batch runs.
SystemCalls& Calls();
// The system's own calls, which the table holds unless a test changed it.
const SystemCalls& SystemsOwnCalls();

}  // namespace shotdater::win32
