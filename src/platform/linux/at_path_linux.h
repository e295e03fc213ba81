#pragma once
// Paths of any length for the system calls that take a folder and a name (openat, fstatat,
// renameat ...). The kernel refuses a whole path of PATH_MAX bytes or more, yet a tree may be
// deeper than that: such a path's folder is opened piece by piece, each piece within the limit,
// and the last name is taken relative to it.

#include <cstddef>
#include <string>

#include "platform/system_error.h"

namespace shotdater::posix {

class AtPath {
 public:
  // A path shorter than the limit costs nothing: it goes to the calls as it is. room: bytes that
  // the caller appends to the name (a suffix for a file beside it) that must fit too.
  explicit AtPath(const std::string& path, std::size_t room = 0);
  ~AtPath();
  AtPath(const AtPath&) = delete;
  AtPath& operator=(const AtPath&) = delete;

  // False when the path holds a zero byte (it would name some other file) or the folder of a
  // long path cannot be opened; Error() then says why.
  bool Ok() const { return !error_; }
  const SystemError& Error() const { return error_; }
  // AT_FDCWD, or the opened folder of a long path.
  int Folder() const { return folder_; }
  // The whole path, or the last name of a long path (with any trailing "/").
  const char* Name() const { return name_; }

 private:
  bool OpenFolder(const std::string& folder);

  int folder_;
  const char* name_;
  std::string longName_;
  SystemError error_;
};

}  // namespace shotdater::posix
