// The settings file on Windows: beside the executable, its name with ".ini" for its extension.

#include <string>

#include "app/settings.h"
#include "platform/paths.h"
#include "platform/program.h"

namespace shotdater {

std::string SettingsPath() {
  const std::string program = ProgramPath();
  if (program.empty()) return "Shotdater.ini";
  return RemoveFileExt(program) + ".ini";
}

}  // namespace shotdater
