#pragma once
// Replacing a file whole: the new file is written under a name beside its target and renamed
// over the target once complete, so that the target's name holds either the old file or the
// whole new one, never a part. The settings file and the backup copy are both written so.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_instant.h"

namespace shotdater::win32 {

// What a writer did with the name it was given.
enum class Written {
  kDone,       // the file is there, whole
  kNameTaken,  // something has that name already and was left alone; another name is tried
  kFailed,     // nothing worth keeping; whatever is under the name is removed
};

// Calls write with a name beside target that nothing had a moment ago (the target's and
// TemporarySuffix, so that a later run knows one that a kill left); write creates the file
// under it (never replacing what is there) and fills it. Then the new file is renamed over
// target. With lookFirst, an existing target that is a folder or read-only is kept and the call
// fails; without, the caller knows there is none (its folder's listing said so) and the target
// is not looked for. keepAttributes gives the new file the attributes of the one it replaces (a
// hidden settings file stays hidden). False when anything failed; nothing is then left beside
// the target.
bool WriteBeside(const std::wstring& target, bool keepAttributes, bool lookFirst,
                 const std::function<Written(const std::wstring& sibling)>& write);

// Copies source, of the given size, over target through WriteBeside. The copy has the bytes,
// the attributes and the last-write time of the source. It fails, leaving nothing, when it does
// not hold exactly size bytes or the source no longer has that size. A stop request ends the
// copy, which then fails. lookFirst as for WriteBeside. lastWrite: the copy's last-write time,
// read back once it is named; none when it cannot be read or no copy was made.
bool CopyBeside(const std::wstring& source, const std::wstring& target, std::uint64_t size,
                bool lookFirst, std::optional<FileInstant>& lastWrite);

}  // namespace shotdater::win32
