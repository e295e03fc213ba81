// The settings file's keys, read on create and written on close.

#include "app/settings.h"
#include "platform/system_language.h"

#include <array>
#include <optional>

#include "app/ini_file.h"
#include "app/main_form.h"

namespace shotdater {

namespace {

constexpr char kSection[] = "System";
// The language that the user fixed, a text among the integers: "ja" or "en"; anything else
// leaves the choice to the system.
constexpr char kLanguageKey[] = "lang";

enum class Setting { kX, kY, kSub, kJpg, kRaw, kBkup, kMov, kMovLocal };

// The keys, their defaults and the options they stand for. Reading and writing both go through
// this one table.
struct SettingEntry {
  Setting setting;
  const char* key;
  int defaultValue;
  std::optional<Option> option;  // none for the two position keys and the movie header time
};

constexpr std::array<SettingEntry, 8> kSettings = {{
    {Setting::kX, "x", kPositionNotSet, std::nullopt},
    {Setting::kY, "y", kPositionNotSet, std::nullopt},
    {Setting::kSub, "sub", 1, Option::kSubDir},
    {Setting::kJpg, "jpg", 1, Option::kJpg},
    {Setting::kRaw, "cr2", 1, Option::kRaw},
    {Setting::kBkup, "bkup", 1, Option::kBackup},
    {Setting::kMov, "mov", 1, Option::kMovie},
    // 1 for cameras that write their clock's local time into the movie header, not UTC.
    {Setting::kMovLocal, "movlocal", 0, std::nullopt},
}};

// Files written by earlier versions list "cr2" before "jpg"; keep that order for new files.
constexpr std::array kReadOrder = {Setting::kX,   Setting::kY,       Setting::kSub,
                                   Setting::kJpg, Setting::kRaw,     Setting::kBkup,
                                   Setting::kMov, Setting::kMovLocal};
constexpr std::array kWriteOrder = {Setting::kX,   Setting::kY,       Setting::kSub,
                                    Setting::kRaw, Setting::kJpg,     Setting::kBkup,
                                    Setting::kMov, Setting::kMovLocal};

const SettingEntry& Entry(Setting setting) {
  return kSettings[static_cast<std::size_t>(setting)];
}

int Read(const TIniFile& ini, Setting setting) {
  const SettingEntry& entry = Entry(setting);
  return ini.ReadInteger(kSection, entry.key, entry.defaultValue);
}

std::optional<Language> ReadLanguage(const TIniFile& ini) {
  const std::optional<std::string> name = ini.ReadString(kSection, kLanguageKey);
  return name ? LanguageNamed(*name) : std::nullopt;
}

}  // namespace

Language WindowLanguage(const std::string& settingsPath) {
  return ReadLanguage(TIniFile(settingsPath)).value_or(SystemLanguage());
}

std::optional<Language> ApplySettings(MainForm& form, const std::string& settingsPath) {
  const TIniFile ini(settingsPath);
  // Both edges go to the window at once: a face whose system places the window only when it is
  // shown must know whether one axis alone waits for that placement.
  form.RestorePosition(SavedPosition::FromSettings(Read(ini, Setting::kX), Read(ini, Setting::kY)));
  for (const Setting setting : kReadOrder) {
    const SettingEntry& entry = Entry(setting);
    if (entry.option) form.SetChecked(ControlOf(*entry.option), Read(ini, setting) != 0);
  }
  form.SetMovieHeaderTime(Read(ini, Setting::kMovLocal) != 0 ? MovieHeaderTime::kLocal
                                                             : MovieHeaderTime::kUtc);
  return ReadLanguage(ini);
}

void SaveSettings(const MainForm& form, const std::string& settingsPath,
                  std::optional<Language> language) {
  TIniFile ini(settingsPath);
  const ScreenPoint frame = form.FramePosition();
  for (const Setting setting : kWriteOrder) {
    const SettingEntry& entry = Entry(setting);
    int value = 0;
    if (entry.option) {
      value = form.Checked(ControlOf(*entry.option)) ? 1 : 0;
    } else if (setting == Setting::kMovLocal) {
      value = form.HeaderTimeOfMovies() == MovieHeaderTime::kLocal ? 1 : 0;
    } else {
      value = setting == Setting::kX ? frame.x : frame.y;
    }
    ini.SetInteger(kSection, entry.key, value);
  }
  if (language) ini.SetString(kSection, kLanguageKey, std::string(NameOf(*language)));
  // One durable write per close, whole or not at all.
  ini.UpdateFile();
}

}  // namespace shotdater
