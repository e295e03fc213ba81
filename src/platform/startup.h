#pragma once
// What every Shotdater program does first, window or command line.

namespace shotdater {

// The user's locale for the C library (the upper-casing of extensions) and the user's date and
// time formats for the log. The main of every program calls it first: both windows and both
// command lines write the same dates for the same photo. Throws Exception, naming the zone, when
// TZ names a time zone whose data cannot be read: every time would be wrong.
void StartUp();

}  // namespace shotdater
