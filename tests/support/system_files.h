#pragma once
// What the platform tests of both systems ask of the system itself, apart from the code under
// test: a file's times as the file system keeps them, the read-only mark, deep folders, names.
// Each helper makes the calls of its own system.

#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/wide_string.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_instant.h"
#include "support/temp_folder.h"

namespace shotdater::test {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
inline constexpr char kDelimiter = '\\';
// A device that a photo's name could lead to.
inline constexpr const char* kDevice = "NUL";
#else
inline constexpr bool kOnWindows = false;
inline constexpr char kDelimiter = '/';
inline constexpr const char* kDevice = "/dev/null";
#endif

// A file's last-access and last-write times.
struct Times {
  FileInstant access;
  FileInstant write;
};

#ifdef _WIN32
// UTF-16 for the wide calls the tests make themselves; a text that is no UTF-8 fails the test.
inline std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  EXPECT_TRUE(win32::ToWide(utf8, wide)) << utf8;
  return wide;
}

// The wide form of a test path, with the long-path prefix that deep test folders need.
inline std::wstring SystemPath(const std::string& path) {
  std::wstring wide = U8Path(path).wstring();
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide.size() < 240 || wide.starts_with(LR"(\\?\)") ? wide : LR"(\\?\)" + wide;
}

inline FileInstant InstantOfFileTime(const FILETIME& time) {
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  const std::int64_t sinceEpoch = ticks - 116'444'736'000'000'000;
  return FileInstant{sinceEpoch / 10'000'000,
                     static_cast<std::uint32_t>(sinceEpoch % 10'000'000 * 100)};
}

inline FILETIME FileTimeOfInstant(const FileInstant& instant) {
  const auto ticks = static_cast<std::uint64_t>(
      116'444'736'000'000'000 + instant.seconds * 10'000'000 + instant.nanoseconds / 100);
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// Folders too: backup semantics opens them.
inline HANDLE OpenForTimes(const std::string& path, DWORD access) {
  return CreateFileW(SystemPath(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

inline Times TimesOf(const std::string& path) {
  const HANDLE file = OpenForTimes(path, FILE_READ_ATTRIBUTES);
  FILETIME access{};
  FILETIME write{};
  if (file != INVALID_HANDLE_VALUE) {
    GetFileTime(file, nullptr, &access, &write);
    CloseHandle(file);
  }
  return {InstantOfFileTime(access), InstantOfFileTime(write)};
}

inline bool SetTimes(const std::string& path, const Times& times) {
  const HANDLE file = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
  if (file == INVALID_HANDLE_VALUE) return false;
  const FILETIME access = FileTimeOfInstant(times.access);
  const FILETIME write = FileTimeOfInstant(times.write);
  const bool ok = SetFileTime(file, nullptr, &access, &write) != 0;
  CloseHandle(file);
  return ok;
}

// The read-only attribute, which Windows holds to for administrators too.
inline bool MakeReadOnly(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  const DWORD old = GetFileAttributesW(wide.c_str());
  return old != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(wide.c_str(), old | FILE_ATTRIBUTE_READONLY) != 0;
}

// Folders one level at a time, past the classic limit of 260 characters.
inline bool MakeDeepFolder(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  for (std::size_t cut = wide.find(L'\\', 7); cut != std::wstring::npos;
       cut = wide.find(L'\\', cut + 1)) {
    CreateDirectoryW(wide.substr(0, cut).c_str(), nullptr);
  }
  return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

inline bool WriteDeepFile(const std::string& path, const Bytes& bytes) {
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  return CloseHandle(file) && ok;
}
#else
inline FileInstant InstantOfTimespec(const timespec& time) {
  return FileInstant{time.tv_sec, static_cast<std::uint32_t>(time.tv_nsec)};
}

inline Times TimesOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {InstantOfTimespec(st.st_atim), InstantOfTimespec(st.st_mtim)};
}

inline bool SetTimes(const std::string& path, const Times& times) {
  const timespec both[2] = {
      {static_cast<time_t>(times.access.seconds), static_cast<long>(times.access.nanoseconds)},
      {static_cast<time_t>(times.write.seconds), static_cast<long>(times.write.nanoseconds)}};
  return ::utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
}

// No write bit for anyone: read-only even for root, who may write any file the system lets.
inline bool MakeReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), st.st_mode & 07555) == 0;
}

inline bool MakeDeepFolder(const std::string& path) {
  for (std::size_t cut = path.find('/', 1); cut != std::string::npos;
       cut = path.find('/', cut + 1)) {
    ::mkdir(path.substr(0, cut).c_str(), 0777);
  }
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

inline bool WriteDeepFile(const std::string& path, const Bytes& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}
#endif

// The names in a folder, sorted, to see that nothing was left behind.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(U8Path(folder)))
    names.push_back(U8String(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace shotdater::test
