/*
 * Derives the Language from the user's Windows display language, not the regional format.
 */
#include <windows.h>

#include "base/language.h"
#include "platform/system_language.h"

namespace shotdater {

Language SystemLanguage() {
  return LanguageOfUiLanguage(GetUserDefaultUILanguage());
}

}  // namespace shotdater
