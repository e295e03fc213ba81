// The system's language on Windows is the user's UI language: the tests' Wine runs in Japanese.

#include <windows.h>

#include <gtest/gtest.h>

#include "base/language.h"
#include "platform/system_language.h"

namespace shotdater {
namespace {

TEST(SystemLanguageWin32, TheUsersUiLanguage) {
  EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_JAPANESE)
      << "the tests run under Japanese settings";
  EXPECT_EQ(SystemLanguage(), Language::kJapanese);
}

}  // namespace
}  // namespace shotdater
