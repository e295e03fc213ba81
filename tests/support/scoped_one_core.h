#pragma once
// Keeps the calling thread on one core for one test, as a machine whose other cores are busy
// looks to the batch. Windows tells the batch of no free core anyway: nothing to do there.

#ifndef _WIN32
#include <sched.h>
#endif

namespace shotdater::test {

class ScopedOneCore {
 public:
  ScopedOneCore() {
#ifndef _WIN32
    CPU_ZERO(&old_);
    if (sched_getaffinity(0, sizeof old_, &old_) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &old_)) continue;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
      break;
    }
#endif
  }
  ~ScopedOneCore() {
#ifndef _WIN32
    if (pinned_) sched_setaffinity(0, sizeof old_, &old_);
#endif
  }
  ScopedOneCore(const ScopedOneCore&) = delete;
  ScopedOneCore& operator=(const ScopedOneCore&) = delete;

 private:
#ifndef _WIN32
  cpu_set_t old_;
  bool pinned_ = false;
#endif
};

}  // namespace shotdater::test
