// The one rule for calls a signal interrupts: made again at once, a bounded number of times.

#include "platform/linux/interrupted_linux.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

namespace shotdater {
namespace {

TEST(Retried, MakesAnInterruptedCallAgainAndGivesUpAfterItsBound) {
  struct Case {
    const char* name;
    int interruptions;  // how many calls fail with EINTR first; -1: every call
    int otherError;     // errno of the failure after them; 0: the call then succeeds
    int result;
    int calls;
  };
  const std::array<Case, 5> cases{{
      {"succeeds at once", 0, 0, 7, 1},
      {"interrupted three times", 3, 0, 7, 4},
      {"another error is not made again", 0, EIO, -1, 1},
      {"interrupted, then another error", 2, EIO, -1, 3},
      {"interrupted for ever", -1, 0, -1, posix::kInterruptedCalls},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const int result = posix::Retried([&] {
      ++calls;
      if (c.interruptions < 0 || calls <= c.interruptions) {
        errno = EINTR;
        return -1;
      }
      if (c.otherError != 0) {
        errno = c.otherError;
        return -1;
      }
      return 7;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(calls, c.calls);
    if (result < 0) {
      EXPECT_EQ(errno, c.interruptions < 0 ? EINTR : c.otherError);
    }
  }
}

// The error comes with the result, as the last call left it, whatever errno holds afterwards;
// the same rule makes interrupted calls again.
TEST(Made, GivesTheErrorOfTheCallWithItsResult) {
  struct Case {
    const char* name;
    int interruptions;  // how many calls fail with EINTR first; -1: every call
    int otherError;     // errno of the failure after them; 0: the call then succeeds
    int error;          // the error given; 0 for none
    int calls;
  };
  const std::array<Case, 4> cases{{
      {"succeeds after an interruption", 1, 0, 0, 2},
      {"another error", 0, ENOENT, ENOENT, 1},
      {"interrupted, then another error", 2, EIO, EIO, 3},
      {"interrupted for ever", -1, 0, EINTR, posix::kInterruptedCalls},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const SystemResult<int> made = posix::Made("openat", [&] {
      ++calls;
      if (c.interruptions < 0 || calls <= c.interruptions) {
        errno = EINTR;
        return -1;
      }
      if (c.otherError != 0) {
        errno = c.otherError;
        return -1;
      }
      return 7;
    });
    errno = EBADF;  // what a later call leaves
    EXPECT_EQ(made.value, c.error == 0 ? 7 : -1);
    EXPECT_EQ(made.error.code, c.error);
    EXPECT_EQ(made.Failed(), c.error != 0);
    EXPECT_STREQ(made.error.what, c.error == 0 ? "" : "openat");
    EXPECT_EQ(calls, c.calls);
  }
}

// A call whose failure is no negative number (readdir's null) says so through its own test.
TEST(Retried, TakesTheCallsOwnTestOfFailure) {
  int calls = 0;
  const char* const found = posix::Retried(
      [&]() -> const char* {
        errno = ++calls < 3 ? EINTR : 0;
        return calls < 3 ? nullptr : "entry";
      },
      [](const char* entry) { return entry == nullptr; });
  EXPECT_STREQ(found, "entry");
  EXPECT_EQ(calls, 3);

  // The end of a listing (null without errno) is no error.
  const SystemResult<const char*> end = posix::Made(
      "readdir", []() -> const char* { return nullptr; },
      [](const char* entry) { return entry == nullptr; });
  EXPECT_FALSE(end.Failed());
}

}  // namespace
}  // namespace shotdater
