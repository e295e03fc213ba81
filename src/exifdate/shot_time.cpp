/*
 * Wraps a date text with its parse; text is moved first, so time.text is parsed.
 */
#include "exifdate/shot_time.h"

#include <utility>

#include "base/date_parse.h"

namespace shotdater {

ShotTime ShotTimeOfText(std::string text) {
  ShotTime time{std::move(text), std::nullopt, std::nullopt};
  if (TDateTime local; TryStrToDateTime(time.text, local)) time.local = local;
  return time;
}

}  // namespace shotdater
