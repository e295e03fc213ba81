// The machine's state on Windows: neither a file's cache state nor the number of threads ready
// to run is asked cheaply there (a cached read is told only after it, the load only by a
// performance counter), so photos on a local disk go one after the other, as they are fastest
// under Wine, whose server takes the threads' system calls one at a time.

#include "platform/machine_state.h"

namespace shotdater {

FileData FirstBytesOf(const std::string&) {
  return FileData::kUnknown;
}

std::size_t SpareFileHandles() {
  return std::size_t{1} << 20;
}

unsigned FreeCores(unsigned) {
  return 1;
}

}  // namespace shotdater
