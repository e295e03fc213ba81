#pragma once
// The guard over a window program's whole run, and the caption of its error box. The start-up
// itself lies in the platform layer, where the command line reaches it without window code.

#include <functional>
#include <string>

namespace shotdater {

// The application's title: the caption of the error box.
inline constexpr char kApplicationTitle[] = "Shotdater";

// The text of the error box for the exception being handled (CurrentErrorText): never an empty
// box. Call it only from within a catch block.
std::string ErrorBoxText();

// A window program's run: StartUp, then the program, inside one guard. An exception that leaves
// either is shown by errorBox (its caption is kApplicationTitle) with ErrorBoxText, and the run
// ends. Returns the program's exit status, 0 either way.
int RunGuarded(const std::function<void()>& program,
               const std::function<void(const std::string&)>& errorBox);

}  // namespace shotdater
