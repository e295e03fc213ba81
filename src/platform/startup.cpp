#include "platform/startup.h"

#include <clocale>
#include <string>

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/local_time.h"
#include "platform/log.h"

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
