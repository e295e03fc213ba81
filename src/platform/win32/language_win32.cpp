/*
 * Turns the user's Windows display language into the program's own Language value.
 */
#include <windows.h>

#include "platform/language.h"

namespace shotdater {

Language SystemLanguage() {
  return LanguageOfUiLanguage(GetUserDefaultUILanguage());
}

}  // namespace shotdater
