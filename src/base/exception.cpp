/*
 * Rethrows the exception in flight to sort it by type.
 */
#include "base/exception.h"

#include <exception>

#include "base/texts.h"
#include "base/utf8.h"

namespace shotdater {

std::string CurrentErrorText() {
  try {
    throw;
  } catch (const Exception& error) {
    // This handler must precede the one for its base std::exception; an empty message falls
    // through to the last return.
    if (!error.Message().empty()) return error.Message();
  } catch (const std::exception& error) {
    const std::string what = SanitizedForLog(error.what());
    if (!what.empty()) return MessageText(Message::kUnexpectedError, {what});
  } catch (...) {
  }
  return MessageText(Message::kUnknownError);
}

}  // namespace shotdater
