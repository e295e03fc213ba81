#pragma once
// The program's exception classes: an action that cannot go on (the start-up, the settings
// write) throws an Exception, whose message is shown to the user as it stands. A photo's failure
// is a value (a reader's ReadResult, a stamping's line), never an exception.

#include <stdexcept>
#include <string>

namespace shotdater {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message; what() would end at a zero byte inside a quoted text.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// The settings file refused a write.
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// The text that tells the user of the exception being handled: an Exception's message as it
// stands; for any other, what it says (made safe for one line), or, when it says nothing, that
// an error happened. Never empty. Call it only from within a catch block.
std::string CurrentErrorText();

}  // namespace shotdater
