// The machine's state on Linux: a read that answers at once or refuses (RWF_NOWAIT) tells whether
// a file's first bytes are cached; /proc/loadavg tells how many threads run, now and lately.

#include <fcntl.h>
#include <sched.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/linux/interrupted_linux.h"
#include "platform/machine_state.h"

namespace shotdater {

FileData FirstBytesOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FileData::kUnknown;
  char byte = 0;
  iovec part{&byte, 1};
  const SystemResult<ssize_t> got =
      posix::Made("preadv2", [&] { return ::preadv2(fd, &part, 1, 0, RWF_NOWAIT); });
  ::close(fd);
  if (!got.Failed()) return FileData::kInMemory;
  // A file system that cannot answer without waiting says so with EOPNOTSUPP: not known.
  return got.error.Is(EAGAIN) ? FileData::kFromDevice : FileData::kUnknown;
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
  const ssize_t got = posix::Retried([&] { return ::read(fd, text, sizeof text - 1); });
  ::close(fd);
  // The first field, the threads running or ready over the last minute, catches a load that
  // comes and goes (a build) where the moment's count may miss it.
  int running = 1;
  double lastMinute = 0;
  if (got > 0) {
    lastMinute = std::strtod(text, nullptr);
    const char* at = text;
    for (int field = 0; field < 3 && at != nullptr; ++field) {
      at = std::strchr(at, ' ');
      if (at != nullptr) ++at;
    }
    if (at != nullptr) running = std::atoi(at);
  }
  const int busy = std::max(running - 1, static_cast<int>(lastMinute));
  const int free = cores - busy;
  return free > 1 ? static_cast<unsigned>(free) : 1u;
}

}  // namespace shotdater
