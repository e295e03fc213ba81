// The system's language on Linux is read from the process's own environment.

#include <gtest/gtest.h>

#include <array>

#include "base/language.h"
#include "platform/system_language.h"
#include "support/scoped_env.h"

namespace shotdater {
namespace {

// Each row goes through all four variables, so a value inherited from the shell that runs the
// tests cannot decide a result.
TEST(SystemLanguagePosix, ReadsTheEnvironmentOfTheProcess) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  // LC_ALL outranks LANG: "C" over "ja_JP.UTF-8" gives English. LANGUAGE in turn outranks LC_ALL:
  // "ja" over "C.UTF-8" gives Japanese.
  constexpr std::array<Case, 4> cases{{
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::kJapanese},
      {nullptr, "C", nullptr, "ja_JP.UTF-8", Language::kEnglish},
      {"ja", "C.UTF-8", nullptr, nullptr, Language::kJapanese},
      {nullptr, nullptr, nullptr, nullptr, Language::kEnglish},
  }};
  for (const Case& c : cases) {
    // The guards need names: an unnamed temporary would end with its own statement, before
    // SystemLanguage() reads the environment.
    const test::ScopedEnvVar language("LANGUAGE", c.language);
    const test::ScopedEnvVar lcAll("LC_ALL", c.lcAll);
    const test::ScopedEnvVar lcMessages("LC_MESSAGES", c.lcMessages);
    const test::ScopedEnvVar lang("LANG", c.lang);
    EXPECT_EQ(SystemLanguage(), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace shotdater
