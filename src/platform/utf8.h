#pragma once
// Text taken from inside a file, made safe to show in a log line.

#include <string>
#include <string_view>

namespace shotdater {

// The text as valid UTF-8 that no log view breaks or colours: every byte that begins no valid
// UTF-8 character, and every control character and line or paragraph separator, becomes U+FFFD.
// Everything else stays as it is.
std::string SanitizedForLog(std::string_view text);

}  // namespace shotdater
