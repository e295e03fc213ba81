#include "app/startup.h"

#include <clocale>
#include <exception>

#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/local_time.h"
#include "platform/log.h"

namespace shotdater {

void StartUp() {
  // A zone without its data would set every photo hours off, as if all were well: nothing is
  // touched then.
  const std::string zone = UnloadableTimeZone();
  if (!zone.empty()) throw Exception(MessageText(Message::kZoneNotLoaded, {zone}));
  std::setlocale(LC_ALL, "");
  SetFormatSettings(LoadFormatSettings());
}

std::string ErrorBoxText() {
  try {
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (...) {
    // Whatever else was thrown stands for an error without a message of its own.
    return {};
  }
}

int RunGuarded(const std::function<void()>& program,
               const std::function<void(const std::string&)>& errorBox) {
  try {
    StartUp();
    program();
  } catch (...) {
    errorBox(ErrorBoxText());
  }
  return 0;
}

}  // namespace shotdater
