#pragma once
// Puts a file's pages out of the system's cache, as for a card or a disk not read since boot,
// without root: written out first, then dropped (posix_fadvise DONTNEED). False where the file
// system keeps its files in memory all the same (tmpfs) or keeps the pages for another reason.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace shotdater::test {

inline bool Evicted(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  const off_t size = lseek(fd, 0, SEEK_END);
  bool out = false;
  if (size > 0) {
    void* map = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      const long page = sysconf(_SC_PAGESIZE);
      std::vector<unsigned char> resident(static_cast<std::size_t>((size + page - 1) / page));
      out = mincore(map, static_cast<std::size_t>(size), resident.data()) == 0 &&
            (resident[0] & 1) == 0;
      munmap(map, static_cast<std::size_t>(size));
    }
  }
  close(fd);
  return out;
}

}  // namespace shotdater::test
