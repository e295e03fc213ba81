/*
 * Runs StartUp and the program under one catch-all, so that an exception from either reaches
 * errorBox instead of std::terminate.
 */
#include "app/run_guarded.h"

#include <exception>

#include "base/exception.h"
#include "platform/startup.h"

namespace shotdater {

std::string ErrorBoxText() {
  return CurrentErrorText();
}

int RunGuarded(const std::function<void()>& program,
               const std::function<void(const std::string&)>& errorBox) {
  try {
    StartUp();
    program();
  } catch (...) {
    errorBox(ErrorBoxText());
  }
  return 0;
}

}  // namespace shotdater
