// The machine's state on Linux: a read that answers at once or refuses (RWF_NOWAIT) tells whether
// a file's first bytes are cached; /proc/loadavg tells how many threads run at this moment.

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/linux/interrupted_linux.h"
#include "platform/linux/machine_state_linux.h"
#include "platform/machine_state.h"

namespace shotdater {

namespace posix {

unsigned FreeCoresOf(int cores, std::string_view loadavg, unsigned ownAtWork) {
  if (cores <= 1) return 1;
  // The moment's count, asked again every few hundred photos, rather than the one-minute
  // averages before it: those hold this program's own work of the last minute (its workers, the
  // folder before), and a machine with two cores would never look free after a first folder.
  long running = 1;
  std::size_t at = 0;
  for (int field = 0; field < 3 && at != std::string_view::npos; ++field) {
    at = loadavg.find(' ', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at != std::string_view::npos && at < loadavg.size()) {
    long value = 0;
    const char* begin = loadavg.data() + at;
    const char* end = loadavg.data() + loadavg.size();
    if (const auto [next, error] = std::from_chars(begin, end, value);
        error == std::errc() && next != begin && next != end && *next == '/') {
      running = value;
    }
  }
  const long others = std::max(running - 1 - static_cast<long>(ownAtWork), 0L);
  const long free = cores - others;
  return free > 1 ? static_cast<unsigned>(free) : 1u;
}

}  // namespace posix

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

std::size_t SpareFileHandles() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::size_t{1} << 20;
  }
  // The descriptors open now, the listing's own left out.
  std::size_t open = 0;
  if (DIR* listing = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(listing)) {
      if (entry->d_name[0] != '.') ++open;
    }
    ::closedir(listing);
    if (open > 0) --open;
  } else {
    open = 16;  // no /proc: a guess at what a program holds
  }
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  return most > open ? most - open : 0;
}

unsigned FreeCores(unsigned ownAtWork) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  if (cores <= 0) cores = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  char text[128] = {};
  ssize_t got = -1;
  if (const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC); fd >= 0) {
    got = posix::Retried([&] { return ::read(fd, text, sizeof text - 1); });
    ::close(fd);
  }
  return posix::FreeCoresOf(cores, std::string_view(text, got > 0 ? got : 0), ownAtWork);
}

}  // namespace shotdater
