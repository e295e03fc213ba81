#pragma once
// The date texts of the readers, parsed.

#include <string>
#include <string_view>

#include "base/calendar.h"

namespace shotdater {

// Parses a date text as the readers produce it: year/month/day, optionally followed by
// hours:minutes:seconds (seconds, or minutes and seconds, may be missing). The order and the
// separators are fixed, whatever the user's regional settings. Spaces before each number and
// separator are skipped; a date alone is midnight; a time alone is taken on 1899-12-30. A date
// or a time alone must end the text, but whatever follows a date's time is let be ("2008/10/30
// 17:03:40junk" is that time): the readers' texts may carry more after it. False for anything
// else.
bool TryStrToDateTime(std::string_view text, TDateTime& value);
// The message for a text that is no date and time: "'<text>' は日付または時刻ではありません", the
// text made safe for a log line (it comes from inside a photo).
std::string NotADateTimeText(std::string_view text);

}  // namespace shotdater
