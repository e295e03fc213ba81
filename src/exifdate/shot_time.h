#pragma once
// What a date reader gives back: the photo's shot time, found and parsed once, or the message
// that ends the photo. A reader writes no line and throws nothing; the photo's treatment logs
// the message, or hands the time to stamping.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/calendar.h"
#include "base/texts.h"

namespace shotdater {

// The shot time found in a file.
struct ShotTime {
  // The date text as the file holds it (at most 31 bytes, ":" at index 4 and 7 made "/"); a
  // text that is no date and time is named by its failure line.
  std::string text;
  // The text parsed as a local date and time; none when it is no date and time, which the
  // stamping step reports where it always has (after the backup).
  std::optional<TDateTime> local;
  // The exact instant, seconds since 1970-01-01 00:00:00 UTC, where the file says which one it
  // is (a movie's UTC header time, a time written with its zone); the log still shows it in
  // local time. When set, it is what is stamped and shown; local is shown only for an instant
  // outside the stamp years, which is not set.
  std::optional<std::int64_t> instant;
};

// A reader's result: a shot time, or the message of the line that ends the photo.
class ReadResult {
 public:
  ReadResult(ShotTime time) : time_(std::move(time)) {}  // NOLINT: a found time converts
  ReadResult(Message failure) : failure_(failure) {}     // NOLINT: so does a failure line

  explicit operator bool() const { return time_.has_value(); }
  const ShotTime& Time() const { return *time_; }
  ShotTime& Time() { return *time_; }
  // The line that ends the photo; meaningful only when no time was found.
  Message Failure() const { return failure_; }

 private:
  std::optional<ShotTime> time_;
  Message failure_ = Message::kCannotRead;
};

// The shot time of a date text, parsed once: local is none when the text is no date and time.
ShotTime ShotTimeOfText(std::string text);

}  // namespace shotdater
