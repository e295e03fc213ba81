#include "platform/win32/write_beside_win32.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "base/stop.h"
#include "base/temporary_name.h"
#include "platform/file_instant.h"
#include "platform/win32/file_time.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/system_error_win32.h"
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

std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributesOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data;
}

// The size of a file by its name; none when it cannot be read.
std::optional<std::uint64_t> SizeOf(const std::wstring& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = AttributesOf(path);
  if (!data) return std::nullopt;
  return (static_cast<std::uint64_t>(data->nFileSizeHigh) << 32) | data->nFileSizeLow;
}

// The copy itself; the error when it failed.
SystemError CopyOnce(const std::wstring& source, const std::wstring& sibling) {
  BOOL cancel = FALSE;
  return Made(
             "CopyFileExW",
             [&] {
               return Calls().copyFile(source.c_str(), sibling.c_str(), CancelOnStop, &cancel);
             },
             [](BOOL done) { return !done; })
      .error;
}

}  // namespace

bool WriteBeside(const std::wstring& target, bool keepAttributes, bool lookFirst,
                 const std::function<Written(const std::wstring& sibling)>& write) {
  if (target.empty()) return false;
  // Windows refuses to replace a read-only file, administrators included. Wine leaves that to
  // the Unix permission bits, which root passes; the attribute is looked at here as well, so
  // that a read-only file stays as it is whoever runs the program, wherever.
  // Only a target known to be absent counts as none: one whose check fails for another reason
  // (a failing disk or share) may be there and is kept.
  constexpr const char* kExamined = "GetFileAttributesW";
  SystemResult<DWORD> examined{INVALID_FILE_ATTRIBUTES, {}};
  if (!lookFirst) {
    examined.error = Refused(ERROR_FILE_NOT_FOUND, kExamined);
  } else {
    examined = Made(
        kExamined, [&] { return Calls().getFileAttributes(target.c_str()); },
        [](DWORD attributes) { return attributes == INVALID_FILE_ATTRIBUTES; });
  }
  const DWORD old = examined.value;
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (!exists && !examined.error.Is(ERROR_FILE_NOT_FOUND)) return false;
  if (exists && (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;

  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // Letters and digits alone: the same in UTF-16. The longer name may cross the classic limit
    // that the target stays under.
    const std::string suffix = TemporarySuffix(attempt);
    const std::wstring sibling = LongPath(target + std::wstring(suffix.begin(), suffix.end()));
    const Written written = write(sibling);
    if (written == Written::kNameTaken) continue;
    bool ok = written == Written::kDone;
    if (ok && keepAttributes && exists) SetFileAttributesW(sibling.c_str(), old);
    if (ok) {
      ok = Calls().moveFile(sibling.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    if (!ok) Remove(sibling);
    return ok;
  }
  return false;
}

bool CopyBeside(const std::wstring& source, const std::wstring& target, std::uint64_t size,
                bool lookFirst, std::optional<FileInstant>& lastWrite) {
  lastWrite.reset();
  if (source.empty()) return false;
  const bool whole =
      WriteBeside(target, false, lookFirst, [&source, size](const std::wstring& sibling) {
        if (const SystemError error = CopyOnce(source, sibling)) {
          return error.Is(ERROR_FILE_EXISTS) || error.Is(ERROR_ALREADY_EXISTS) ? Written::kNameTaken
                                                                               : Written::kFailed;
        }
        // Some systems (Wine among them) copy to the end whatever the progress routine answers: a
        // stop that came meanwhile still discards the copy.
        if (StopRequested()) return Written::kFailed;
        // Whole means the size the photo had when it was opened, in the copy and still in the
        // photo: a copy cut short, or of a photo that another program changed meanwhile, is none.
        return SizeOf(sibling) == size && SizeOf(source) == size ? Written::kDone
                                                                 : Written::kFailed;
      });
  // The copy has the source's last-write time from CopyFileExW; read back once it is named.
  if (whole) {
    if (const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = AttributesOf(target)) {
      lastWrite = InstantOf(data->ftLastWriteTime);
    }
  }
  return whole;
}

}  // namespace shotdater::win32
