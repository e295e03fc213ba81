#pragma once
// What the machine can tell at once, without waiting, about how photos are best treated: whether
// a file's data is in memory already or must come from its device, and how many cores are free.

#include <cstddef>
#include <string>

namespace shotdater {

enum class FileData {
  kInMemory,    // its first bytes are in the system's cache: a read costs no wait
  kFromDevice,  // they must be read from the device (a card, a disk not read since boot)
  kUnknown,     // the system does not tell cheaply (Windows), or the file could not be asked
};

// Where the first bytes of the file at path are, asked with one read that never waits for the
// device (Linux: RWF_NOWAIT). Opens the file for reading and closes it again.
FileData FirstBytesOf(const std::string& path);

// How many more files this process may open at this moment: its limit less the files it has
// open. Windows sets no such small limit: a number far above what a batch opens there.
std::size_t SpareFileHandles();

// How many of the cores this process may run on no other program keeps busy at this moment: the
// threads running or ready for a core, less the caller and ownAtWork more of this process's own
// (its workers treating photos), are taken to be busy; at least 1. Windows does not tell the
// load cheaply: 1 there.
unsigned FreeCores(unsigned ownAtWork);

}  // namespace shotdater
