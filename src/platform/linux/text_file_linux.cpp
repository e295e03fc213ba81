#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/file_mode_linux.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/write_beside_linux.h"

namespace shotdater {

const char kSystemLineEnd[] = "\n";

namespace {

// Root passes every access() test, so a folder or file that nobody may write is refused by
// looking at its mode bits as well: read-only means read-only, whoever runs the program.
bool MayWrite(const std::string& path, const struct stat& info) {
  return (info.st_mode & posix::kAnyWrite) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t got = posix::Retried([&] { return ::read(fd, buffer, sizeof buffer); });
    if (got < 0) {
      ::close(fd);
      contents.clear();
      return false;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& contents) {
  // A settings file kept as a link (dotfile managers do that) stays a link: write its target.
  std::string target = path;
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists) {
    if (S_ISDIR(info.st_mode) || !MayWrite(path, info)) return false;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }
  const std::string folder = FolderOf(target);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0 || !MayWrite(folder, folderInfo)) return false;

  // The old contents stay whole until the new ones are complete on disk.
  std::optional<mode_t> mode;
  if (exists) mode = info.st_mode & 07777;
  return posix::WriteBeside(target, mode, true, [&contents](int fd) {
    return posix::WriteAll(fd, contents.data(), contents.size());
  });
}

namespace {

// True when the folder was made or was there already.
bool MadeFolder(const std::string& path) {
  const SystemError error = posix::Once("mkdir", [&] { return ::mkdir(path.c_str(), 0777); }).error;
  return !error || error.Is(EEXIST);
}

}  // namespace

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  // Make each missing parent in turn, from the root down.
  for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (!MadeFolder(path.substr(0, slash))) return false;
  }
  if (!MadeFolder(path)) return false;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace shotdater
