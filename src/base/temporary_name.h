#pragma once
// The name a new file has beside its target while it is written, before it replaces the target
// (a photo's backup, the settings file): the target's name, a dot and six letters or digits, on
// both systems. A run that finds such a name beside a photo's backup knows it for one of its own
// that a kill or a power cut left.

#include <cstddef>
#include <string>
#include <string_view>

namespace shotdater {

// What a temporary name adds to its target's name: "." and six letters or digits.
inline constexpr std::size_t kTemporarySuffixLength = 7;

// The suffix of the attempt-th temporary name of a target: ".Ab3xY9". Different from call to
// call, from thread to thread and from process to process; a name that is taken all the same is
// tried again with the next attempt.
std::string TemporarySuffix(unsigned attempt);

// The target's name of a name made so (name without its suffix); empty when name is none.
std::string_view TargetOfTemporary(std::string_view name);

}  // namespace shotdater
