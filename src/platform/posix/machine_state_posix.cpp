// The machine's state on Linux: a read that answers at once or refuses (RWF_NOWAIT) tells whether
// a file's first bytes are cached; /proc/loadavg tells how many threads run right now.

#include <fcntl.h>
#include <sched.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/machine_state.h"

namespace shotdater {

FileData FirstBytesOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FileData::kUnknown;
  char byte = 0;
  iovec part{&byte, 1};
  ssize_t got;
  do {
    got = ::preadv2(fd, &part, 1, 0, RWF_NOWAIT);
  } while (got < 0 && errno == EINTR);
  const int error = errno;
  ::close(fd);
  if (got >= 0) return FileData::kInMemory;
  // A file system that cannot answer without waiting says so with EOPNOTSUPP: not known.
  return error == EAGAIN ? FileData::kFromDevice : FileData::kUnknown;
}

unsigned FreeCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  if (cores <= 0) cores = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  if (cores <= 0) return 1;
  // The fourth field, "running/all": the threads on a core or ready for one, this one included.
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return static_cast<unsigned>(cores);
  char text[128] = {};
  ssize_t got;
  do {
    got = ::read(fd, text, sizeof text - 1);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  int running = 1;
  if (got > 0) {
    const char* at = text;
    for (int field = 0; field < 3 && at != nullptr; ++field) {
      at = std::strchr(at, ' ');
      if (at != nullptr) ++at;
    }
    if (at != nullptr) running = std::atoi(at);
  }
  const int free = cores - (running > 1 ? running - 1 : 0);
  return free > 1 ? static_cast<unsigned>(free) : 1u;
}

}  // namespace shotdater
