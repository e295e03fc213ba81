#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/text_file.h"

namespace shotdater {

namespace {

std::string ExecutableName() {
  const std::string path = ProgramPath();
  return path.empty() ? "shotdater" : ExtractFileName(path);
}

std::string ConfigFolder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : "/";
  }
  std::string folder = home;
  if (!folder.ends_with('/')) folder += '/';
  return folder + ".config";
}

}  // namespace

std::string SettingsPath() {
  std::string name = ExecutableName();
  // The extension is replaced, as beside a Windows executable: "shotdater" gives shotdater.ini.
  const std::string::size_type dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::string folder = ConfigFolder();
  ForceDirectories(folder);
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return folder + "/" + name + ".ini";
}

}  // namespace shotdater
