// Files on POSIX systems: tests, the last-write time, copy and delete.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/exception.h"
#include "platform/files.h"

namespace shotdater {

namespace {

constexpr int kFirstFileYear = 1980;
constexpr int kLastFileYear = 2107;

// Opens without blocking on a FIFO and without becoming the controlling terminal of a device.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool StatPath(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies the bytes from the current positions of both files to the end of the source. A clone
// shares the blocks on file systems that can; copy_file_range stays in the kernel; the plain
// loop finishes whatever those two left, also when copy_file_range stopped short.
bool CopyContents(int in, int out) {
  if (::ioctl(out, FICLONE, in) == 0) return true;
  for (;;) {
    const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (copied > 0) continue;
    if (copied < 0 && errno == EINTR) continue;
    break;
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

// Closes a descriptor once; a failed close of a written file counts as a failed write.
bool CloseOnce(int& fd) {
  if (fd < 0) return true;
  const int result = ::close(fd);
  fd = -1;
  return result == 0;
}

// Copies into a new temporary file beside the target and renames it over the target only when
// everything worked, so that the target's name holds either its old file or a whole copy.
bool CopyReplacing(const std::string& source, const std::string& target, int& in, int& out,
                   std::string& temporary) {
  struct stat st {};
  in = ::open(source.c_str(), O_RDONLY | kOpenFlags);
  if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  struct stat targetSt {};
  if (StatPath(target, targetSt) && S_ISDIR(targetSt.st_mode)) return false;

  std::string pattern = target + ".XXXXXX";
  out = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (out < 0) return false;
  temporary = pattern;

  if (!CopyContents(in, out)) return false;
  if (::fchmod(out, st.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0) return false;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (::futimens(out, times) != 0) return false;
  if (!CloseOnce(out)) return false;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return false;
  temporary.clear();
  return true;
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

// The status that FileOpenReadWrite fetched, kept for FileGetDate on the same handle: the
// stamping step asks for both right after each other, once per photo of a batch.
namespace {
thread_local int openedFd = -1;
thread_local struct stat openedStatus {};
}  // namespace

FileHandle FileOpenReadWrite(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
  if (fd < 0) return kInvalidHandle;
  struct stat st {};
  // Root may open any file for writing; a file that nobody may write still counts as read-only.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
    ::close(fd);
    return kInvalidHandle;
  }
  openedFd = fd;
  openedStatus = st;
  return fd;
}

FileDate FileGetDate(FileHandle handle) {
  struct stat st {};
  if (handle == openedFd) {
    st = openedStatus;
  } else if (::fstat(static_cast<int>(handle), &st) != 0) {
    return kFileDateReadFailed;
  }
  struct tm local {};
  const time_t seconds = st.st_mtim.tv_sec;
  if (::localtime_r(&seconds, &local) == nullptr) return kFileDateReadFailed;
  const int year = local.tm_year + 1900;
  if (year < kFirstFileYear || year > kLastFileYear) return kFileDateReadFailed;
  return DateTimeToFileDate(
      TDateTime{year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

void FileClose(FileHandle handle) {
  if (handle == openedFd) openedFd = -1;
  if (handle != kInvalidHandle) ::close(static_cast<int>(handle));
}

int FileSetDate(const std::string& path, FileDate fileDate) {
  TDateTime value;
  try {
    value = FileDateToDateTime(fileDate);
  } catch (const EConvertError&) {
    return EINVAL;
  }
  struct tm local {};
  local.tm_year = value.year - 1900;
  local.tm_mon = value.month - 1;
  local.tm_mday = value.day;
  local.tm_hour = value.hour;
  local.tm_min = value.minute;
  local.tm_sec = value.second;
  local.tm_isdst = -1;  // the offset in force at that moment, summer or winter
  errno = 0;
  const time_t seconds = ::mktime(&local);
  if (seconds == static_cast<time_t>(-1)) return errno != 0 ? errno : EINVAL;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return errno;
  return 0;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  int in = -1;
  int out = -1;
  std::string temporary;
  const bool copied = CopyReplacing(source, target, in, out, temporary);
  CloseOnce(in);
  CloseOnce(out);
  if (!temporary.empty()) ::unlink(temporary.c_str());
  return copied;
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool GetFolderId(const std::string& path, FolderId& id) {
  struct stat st {};
  if (!StatPath(path, st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.node = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

}  // namespace shotdater
