#pragma once
// What a path names. Paths are UTF-8.

#include <string>

namespace shotdater {

// What a path names, following symbolic links. Only a missing entry is kMissing: a check that
// fails for any other reason (a failing disk or share, no permission to look) is kUnknown, so
// that nothing is taken for absent that may be there.
enum class PathKind { kMissing, kFolder, kFile, kUnknown };
PathKind KindOfPath(const std::string& path);

// True when the path lies on a file system reached over a network (NFS, SMB, a FUSE mount such
// as sshfs), where every call is a round trip; false on a local disk and when it cannot be told.
bool OnNetworkShare(const std::string& path);

}  // namespace shotdater
