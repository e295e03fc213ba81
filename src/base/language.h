#pragma once
// The language of the program's texts: Japanese for users whose language is Japanese, English
// for everyone else. What the system says, read the same way on both systems, and the names a
// user may give to fix the choice.

#include <functional>
#include <optional>
#include <string_view>

namespace shotdater {

enum class Language { kJapanese, kEnglish };

// The rule on Linux, over a lookup of the environment (nullptr for a variable not set):
// Japanese when the first set, non-empty variable begins with "ja".
Language LanguageOfEnvironment(const std::function<const char*(const char* name)>& lookup);

// The rule on Windows, over a language identifier (LANGID): Japanese when its primary language
// is Japanese, whatever the region.
Language LanguageOfUiLanguage(unsigned languageId);

// The names that fix the choice, in the settings file and on the command line: "ja" and "en",
// in any letter case. Anything else is no choice.
std::optional<Language> LanguageNamed(std::string_view name);
std::string_view NameOf(Language language);

}  // namespace shotdater
