/*
 * Keeps two tables of the same Win32 calls: a constant one and a changeable one that starts as its
 * copy. Callers such as WriteBeside go through Calls() at each use, so a replaced entry takes
 * effect at the next call.
 */
#include "platform/win32/system_calls_win32.h"

namespace shotdater::win32 {

namespace {

// The entries are matched to the fields of SystemCalls by position, so both must keep one order.
constexpr SystemCalls kOwn{
    [](const wchar_t* path) { return GetFileAttributesW(path); },
    [](const wchar_t* pattern, WIN32_FIND_DATAW* data) {
      return FindFirstFileExW(pattern, FindExInfoBasic, data, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
    },
    [](HANDLE find, WIN32_FIND_DATAW* data) { return FindNextFileW(find, data); },
    [](const wchar_t* path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) {
      return CreateFileW(path, access, sharing, nullptr, disposition, flags, nullptr);
    },
    [](HANDLE file, const FILETIME* lastWrite) {
      return SetFileTime(file, nullptr, nullptr, lastWrite);
    },
    [](const wchar_t* source, const wchar_t* target, LPPROGRESS_ROUTINE progress, BOOL* cancel) {
      // An existing target fails the copy, which CopyBeside turns into kNameTaken and so another
      // name.
      return CopyFileExW(source, target, progress, nullptr, cancel, COPY_FILE_FAIL_IF_EXISTS);
    },
    [](const wchar_t* from, const wchar_t* to, DWORD flags) {
      return MoveFileExW(from, to, flags);
    },
};

SystemCalls calls = kOwn;

}  // namespace

SystemCalls& Calls() {
  return calls;
}

const SystemCalls& SystemsOwnCalls() {
  return kOwn;
}

}  // namespace shotdater::win32
