#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "platform/text_file.h"

namespace shotdater {

namespace {

// The running program's file name, read from the kernel rather than from argv[0], which
// may be a bare name or a link's name.
std::string ExecutableName() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "shotdater";
  buffer.resize(static_cast<std::size_t>(length));
  // A program rebuilt or updated while it runs reads as "<path> (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  if (buffer.ends_with(kDeleted)) buffer.resize(buffer.size() - kDeleted.size());
  return buffer.substr(buffer.find_last_of('/') + 1);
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
