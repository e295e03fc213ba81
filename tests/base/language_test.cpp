// Which language the program speaks: the rules over what each system tells, the same on both
// systems, and the names that fix the choice.

#include "base/language.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace shotdater {
namespace {

using enum Language;

// Linux: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty decides;
// Japanese when it begins with "ja".
TEST(Language, TheFirstSetVariableDecidesOnLinux) {
  struct Case {
    std::map<std::string, std::string> environment;
    Language language;
  };
  const std::array<Case, 14> cases{{
      {{}, kEnglish},
      {{{"LANG", "ja_JP.UTF-8"}}, kJapanese},
      {{{"LANG", "ja"}}, kJapanese},
      {{{"LANG", "en_US.UTF-8"}}, kEnglish},
      {{{"LANG", "de_DE.UTF-8"}}, kEnglish},
      {{{"LANG", "C"}}, kEnglish},
      {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, kJapanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "C"}}, kEnglish},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, kEnglish},
      // LANGUAGE comes first, a list of languages that gettext tries in order.
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, kJapanese},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANGUAGE", "en_US:ja"}}, kEnglish},
      // An empty variable is as good as none.
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.eucJP"}}, kJapanese},
      {{{"LANGUAGE", ""}, {"LANG", ""}}, kEnglish},
      // Only the start counts: a Japanese region is no Japanese language.
      {{{"LANG", "en_JP.UTF-8"}}, kEnglish},
  }};
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LanguageOfEnvironment(lookup), c.language);
  }
}

// Windows: the user's UI language, Japanese by its primary language whatever the sublanguage.
TEST(Language, TheUiLanguageDecidesOnWindows) {
  struct Case {
    unsigned languageId;
    Language language;
  };
  constexpr std::array<Case, 7> cases{{
      {0x0411, kJapanese},  // Japanese (Japan)
      {0x0011, kJapanese},  // Japanese, neutral
      {0x0409, kEnglish},   // English (United States)
      {0x0809, kEnglish},   // English (United Kingdom)
      {0x0407, kEnglish},   // German (Germany)
      {0x0804, kEnglish},   // Chinese (PRC)
      {0x0412, kEnglish},   // Korean
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfUiLanguage(c.languageId), c.language) << std::hex << c.languageId;
  }
}

TEST(Language, NamesThatFixTheChoice) {
  struct Case {
    const char* name;
    std::optional<Language> language;
  };
  constexpr std::array<Case, 8> cases{{
      {"ja", kJapanese},
      {"en", kEnglish},
      {"EN", kEnglish},
      {"Ja", kJapanese},
      {"", std::nullopt},
      {"jp", std::nullopt},
      {"ja_JP", std::nullopt},
      {"english", std::nullopt},
  }};
  for (const Case& c : cases) EXPECT_EQ(LanguageNamed(c.name), c.language) << c.name;
  for (const Language language : {kJapanese, kEnglish}) {
    EXPECT_EQ(LanguageNamed(NameOf(language)), language);
  }
}

}  // namespace
}  // namespace shotdater
