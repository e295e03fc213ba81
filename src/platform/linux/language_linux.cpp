/*
 * Derives the system language from the process's environment variables.
 */
#include <cstdlib>

#include "base/language.h"
#include "platform/system_language.h"

namespace shotdater {

Language SystemLanguage() {
  // An unset variable gives null here.
  return LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace shotdater
