#pragma once
// The one way this program replaces a file on POSIX systems (a photo's backup, the settings
// file): the new contents go into a new file beside the target, which is renamed over the target
// only when they are complete. The target's name thus holds either its earlier file, whole, or
// the whole new one, whatever fails or stops on the way.

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace shotdater::posix {

// What the new file's name adds to its target's: "." and six letters.
constexpr std::size_t kSiblingSuffixLength = 7;

// Writes the contents through fill, which gets the new file's descriptor and returns false to
// give up. The new file gets the permission bits mode, or without one those of any new file
// (0666 less the umask); it is made with them where the umask (or a default ACL) lets it, and
// given them afterwards elsewhere. When durable, it is on disk before the rename. Where the file
// system can, the new file has no name until fill is done (O_TMPFILE), so that a process killed
// meanwhile leaves nothing; elsewhere it is written under its temporary name. An earlier target
// that is a folder, that nobody may write (no write bit, whoever runs the program), or that cannot
// be examined, is kept and nothing is written. False on any failure; no new file is left behind
// then.
bool WriteBeside(const std::string& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill);

// A target given as a name in an open folder (a descriptor; O_PATH is enough).
struct NameIn {
  int folder = AT_FDCWD;
  std::string name;
  // Without it, an earlier target is not looked for: the caller knows there is none (its
  // folder's listing said so), and whatever came meanwhile is replaced.
  bool lookFirst = true;
};
// The same as above for such a target.
bool WriteBeside(const NameIn& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill);

// Writes every byte, going on after interruptions and short writes.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace shotdater::posix
