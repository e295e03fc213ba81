/*
 * Picks one of two languages from the environment, a Windows language identifier or a name the
 * user gives. The first two fall back to English, while an unknown name yields no choice.
 */
#include "base/language.h"

namespace shotdater {

namespace {

// PRIMARYLANGID of a LANGID, and LANG_JAPANESE.
constexpr unsigned kPrimaryLanguageMask = 0x3FF;
constexpr unsigned kJapanesePrimary = 0x11;

// Folds only A to Z, so the result does not depend on the locale.
bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

Language LanguageOfEnvironment(const std::function<const char*(const char* name)>& lookup) {
  // The order in which gettext asks for the language of messages.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    if (value == nullptr || value[0] == '\0') continue;
    // The first non-empty variable decides alone: LANGUAGE=en with LANG=ja_JP.UTF-8 gives English.
    return std::string_view(value).starts_with("ja") ? Language::kJapanese : Language::kEnglish;
  }
  return Language::kEnglish;
}

Language LanguageOfUiLanguage(unsigned languageId) {
  // The mask keeps the low ten bits and drops the region above them: 0x0411 becomes 0x11.
  return (languageId & kPrimaryLanguageMask) == kJapanesePrimary ? Language::kJapanese
                                                                 : Language::kEnglish;
}

std::optional<Language> LanguageNamed(std::string_view name) {
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    if (SameAsciiName(name, NameOf(language))) return language;
  }
  return std::nullopt;
}

std::string_view NameOf(Language language) {
  return language == Language::kJapanese ? "ja" : "en";
}

}  // namespace shotdater
