#include "platform/startup.h"
#include "platform/format_settings.h"

#include <clocale>
#include <string>

#include "base/exception.h"
#include "base/format.h"
#include "base/texts.h"
#include "platform/local_time.h"

namespace shotdater {

void StartUp() {
  // A zone without its data would set every photo hours off, as if all were well: nothing is
  // touched then. The rules loaded here are the ones every photo's times are converted with.
  const std::string zone = LoadTimeZone();
  if (!zone.empty()) throw Exception(MessageText(Message::kZoneNotLoaded, {zone}));
  std::setlocale(LC_ALL, "");
  SetFormatSettings(LoadFormatSettings());
}

}  // namespace shotdater
