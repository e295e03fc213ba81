#pragma once
// What every Shotdater program does first, and the guard over a window program's whole run.

#include <functional>
#include <string>

namespace shotdater {

// The application's title: the caption of the error box.
inline constexpr char kApplicationTitle[] = "Shotdater";

// The user's locale for the C library (the upper-casing of extensions) and the user's date and
// time formats for the log. The main of every program calls it first: both windows and both
// command lines write the same dates for the same photo. Throws Exception, naming the zone, when
// TZ names a time zone whose data cannot be read: every time would be wrong.
void StartUp();

// The text of the error box for the exception being handled: the message of an Exception,
// nothing for any other thrown object. Call it only from within a catch block.
std::string ErrorBoxText();

// A window program's run: StartUp, then the program, inside one guard. An exception that leaves
// either is shown by errorBox (its caption is kApplicationTitle) with ErrorBoxText, and the run
// ends. Returns the program's exit status, 0 either way.
int RunGuarded(const std::function<void()>& program,
               const std::function<void(const std::string&)>& errorBox);

}  // namespace shotdater
