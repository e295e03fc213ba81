#pragma once
// The Linux half's reading of the load, apart from where it comes from, for its tests.

#include <string_view>

namespace shotdater::posix {

// The free cores of FreeCores from the cores the process may use and the text of /proc/loadavg
// ("0.52 0.31 0.20 3/412 5678": its fourth field the threads running or ready now, the caller
// included). A text that does not read so counts as no other load.
unsigned FreeCoresOf(int cores, std::string_view loadavg, unsigned ownAtWork);

}  // namespace shotdater::posix
