/*
 * Derives the system's language from environment variables.
 */
#include <cstdlib>

#include "platform/language.h"

namespace shotdater {

Language SystemLanguage() {
  // An unset variable arrives as null, not empty text.
  return LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace shotdater
