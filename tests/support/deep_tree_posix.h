#pragma once
// A chain of folders deeper than the system's path limit (PATH_MAX), made, read and removed
// relative to open folders: the whole path is too long for any call that takes one, the C++
// library's included.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace shotdater::test {

class DeepTree {
 public:
  // levels folders below base, each named with nameLength bytes.
  DeepTree(const std::string& base, int levels, std::size_t nameLength) : base_(base) {
    for (int level = 0; level < levels; ++level) {
      std::string name = "level-" + std::to_string(level) + "-";
      name.resize(nameLength, 'x');
      names_.push_back(name);
    }
    int fd = Open(base_, O_PATH);
    for (const std::string& name : names_) {
      if (::mkdirat(fd, name.c_str(), 0755) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot make a deep test folder");
      }
      fd = Next(fd, name, O_PATH);
    }
    ::close(fd);
  }
  ~DeepTree() { Remove(static_cast<int>(names_.size())); }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  // The whole path of the first folder, and of the deepest one.
  std::string Top() const { return base_ + "/" + names_.front(); }
  std::string Deepest() const { return Folder(static_cast<int>(names_.size())); }
  // The whole path of the folder levels deep (0 is base).
  std::string Folder(int levels) const {
    std::string path = base_;
    for (int level = 0; level < levels; ++level) path += "/" + names_[level];
    return path;
  }

  // Files in the deepest folder.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const int folder = OpenDeepest(O_PATH);
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(folder);
    if (fd < 0) throw std::runtime_error("cannot write a deep test file");
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write a deep test file");
    return Deepest() + "/" + name;
  }
  Bytes Read(const std::string& name) const {
    const int folder = OpenDeepest(O_PATH);
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(folder);
    Bytes bytes;
    if (fd < 0) return bytes;
    std::uint8_t buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
      bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(fd);
    return bytes;
  }
  // The last-write time in UTC seconds; -1 when the file is not there.
  std::int64_t MtimeUtc(const std::string& name) const {
    struct stat st {};
    const int folder = OpenDeepest(O_PATH);
    const int result = ::fstatat(folder, name.c_str(), &st, 0);
    ::close(folder);
    return result == 0 ? st.st_mtim.tv_sec : -1;
  }
  void SetMtimeUtc(const std::string& name, std::int64_t seconds) const {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    const int folder = OpenDeepest(O_PATH);
    const int result = ::utimensat(folder, name.c_str(), times, 0);
    ::close(folder);
    if (result != 0) throw std::runtime_error("cannot set the time of a deep test file");
  }
  // The entries of the deepest folder, "." and ".." left out, in the system's order.
  std::vector<std::string> Names() const { return List(OpenDeepest(O_RDONLY)); }

 private:
  static int Open(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open a test folder");
    return fd;
  }
  // The folder name inside fd, which is closed.
  static int Next(int fd, const std::string& name, int flags) {
    const int next = ::openat(fd, name.c_str(), flags | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    if (next < 0) throw std::runtime_error("cannot open a deep test folder");
    return next;
  }
  int OpenDeepest(int flags) const { return OpenLevel(static_cast<int>(names_.size()), flags); }
  int OpenLevel(int levels, int flags) const {
    int fd = Open(base_, levels == 0 ? flags : O_PATH);
    for (int level = 0; level < levels; ++level) {
      fd = Next(fd, names_[level], level + 1 == levels ? flags : O_PATH);
    }
    return fd;
  }
  static std::vector<std::string> List(int fd) {
    std::vector<std::string> names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      ::close(fd);
      return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }
  // Empties the folders from the deepest up to the first and removes them; the files that the
  // tests leave are plain files.
  void Remove(int levels) noexcept {
    try {
      for (int level = levels; level > 0; --level) {
        const int folder = OpenLevel(level, O_RDONLY);
        const int parent = OpenLevel(level - 1, O_PATH);
        for (const std::string& name : List(::dup(folder))) {
          ::unlinkat(folder, name.c_str(), 0);
        }
        ::close(folder);
        ::unlinkat(parent, names_[level - 1].c_str(), AT_REMOVEDIR);
        ::close(parent);
      }
    } catch (const std::exception&) {
      // What cannot be removed stays in the temporary folder.
    }
  }

  std::string base_;
  std::vector<std::string> names_;
};

}  // namespace shotdater::test
