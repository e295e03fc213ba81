#pragma once
// The user's language as the system tells it.

#include "base/language.h"

namespace shotdater {

// The user's language as the system tells it. Linux: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; Windows: the user's UI language.
// Implemented per platform.
Language SystemLanguage();

}  // namespace shotdater
