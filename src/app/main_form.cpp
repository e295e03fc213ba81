#include "app/main_form.h"

#include <array>
#include <optional>

#include "app/ini_file.h"

namespace shotdater {

namespace {

constexpr char kSection[] = "System";
// A position key holding this value leaves the window where the system placed it.
constexpr int kNotSet = -1000;

enum class Setting { kX, kY, kSub, kJpg, kCr2, kBkup };

// The settings file's keys, their defaults and what they stand for on the window. Reading and
// writing both go through this one table.
struct SettingEntry {
  Setting setting;
  const char* key;
  int defaultValue;
  std::optional<Option> option;  // none for the two position keys
};

constexpr std::array<SettingEntry, 6> kSettings = {{
    {Setting::kX, "x", kNotSet, std::nullopt},
    {Setting::kY, "y", kNotSet, std::nullopt},
    {Setting::kSub, "sub", 1, Option::kSubDir},
    {Setting::kJpg, "jpg", 1, Option::kJpg},
    {Setting::kCr2, "cr2", 1, Option::kCr2},
    {Setting::kBkup, "bkup", 1, Option::kBackup},
}};

// Files written by earlier versions list "cr2" before "jpg"; keep that order for new files.
constexpr std::array kReadOrder = {Setting::kX,   Setting::kY,   Setting::kSub,
                                   Setting::kJpg, Setting::kCr2, Setting::kBkup};
constexpr std::array kWriteOrder = {Setting::kX,   Setting::kY,   Setting::kSub,
                                    Setting::kCr2, Setting::kJpg, Setting::kBkup};

const SettingEntry& Entry(Setting setting) {
  for (const SettingEntry& entry : kSettings) {
    if (entry.setting == setting) return entry;
  }
  return kSettings.front();  // not reached: every setting has its row
}

void Apply(MainForm& form, const SettingEntry& entry, int value) {
  if (entry.option) {
    form.SetChecked(*entry.option, value != 0);
  } else if (value != kNotSet) {
    if (entry.setting == Setting::kX) {
      form.SetLeft(value);
    } else {
      form.SetTop(value);
    }
  }
}

int Current(const MainForm& form, const SettingEntry& entry) {
  if (entry.option) return form.IsChecked(*entry.option) ? 1 : 0;
  return entry.setting == Setting::kX ? form.Left() : form.Top();
}

}  // namespace

void FormCreate(MainForm& form, const std::string& settingsPath) {
  form.SetCaption(kMainCaption);
  form.ClearLog();
  {
    const TIniFile ini(settingsPath);
    for (const Setting setting : kReadOrder) {
      const SettingEntry& entry = Entry(setting);
      Apply(form, entry, ini.ReadInteger(kSection, entry.key, entry.defaultValue));
    }
  }
  form.AcceptDrops();
}

void FormClose(const MainForm& form, const std::string& settingsPath) {
  TIniFile ini(settingsPath);
  for (const Setting setting : kWriteOrder) {
    const SettingEntry& entry = Entry(setting);
    ini.WriteInteger(kSection, entry.key, Current(form, entry));
  }
}

}  // namespace shotdater
