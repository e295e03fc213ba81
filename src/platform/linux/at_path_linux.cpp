#include "platform/linux/at_path_linux.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"

namespace shotdater::posix {

namespace {

// O_PATH: the folders are only passed through, never read, so search permission is enough.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

}  // namespace

AtPath::AtPath(const std::string& path, std::size_t room) : folder_(AT_FDCWD), name_(path.c_str()) {
  if (path.find('\0') != std::string::npos) {
    error_ = SystemError{ENOENT, "openat"};
    return;
  }
  if (path.size() + room < PATH_MAX) return;

  // The last name, trailing "/" kept so that it still has to be a folder.
  std::string::size_type end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::string::size_type slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return;  // one name too long for any system call: it fails
  longName_ = path.substr(slash + 1);
  name_ = longName_.c_str();
  OpenFolder(slash == 0 ? std::string("/") : path.substr(0, slash));
}

AtPath::~AtPath() {
  if (folder_ != AT_FDCWD) ::close(folder_);
}

bool AtPath::OpenFolder(const std::string& folder) {
  std::string::size_type at = 0;
  while (at < folder.size()) {
    std::string::size_type length = folder.size() - at;
    if (at == 0 && folder[0] == '/') {
      length = 1;  // the root first, so that every later piece is relative
    } else if (length >= PATH_MAX) {
      // Cut at the last "/" within the limit; a single name longer than that is no name.
      const std::string::size_type cut = folder.rfind('/', at + PATH_MAX - 1);
      if (cut == std::string::npos || cut <= at) {
        error_ = SystemError{ENAMETOOLONG, "openat"};
        return false;
      }
      length = cut - at;
    }
    const std::string piece = folder.substr(at, length);
    const SystemResult<int> next =
        Made("openat", [&] { return Calls().openAt(folder_, piece.c_str(), kFolderFlags, 0); });
    if (folder_ != AT_FDCWD) ::close(folder_);
    folder_ = next.Failed() ? AT_FDCWD : next.value;
    if (next.Failed()) {
      error_ = next.error;
      return false;
    }
    at += length;
    while (at < folder.size() && folder[at] == '/') ++at;
  }
  return true;
}

}  // namespace shotdater::posix
