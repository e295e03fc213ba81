// Every test program's expectations are the program's Japanese texts: it chooses them before
// its first test, as each Shotdater program chooses the user's language when it starts. A test
// of the English texts chooses them for itself (scoped_language.h).

#include <gtest/gtest.h>

#include "base/texts.h"

namespace {

class JapaneseTexts : public ::testing::Environment {
 public:
  void SetUp() override { shotdater::UseLanguage(shotdater::Language::kJapanese); }
};

[[maybe_unused]] const ::testing::Environment* const kJapaneseTexts =
    ::testing::AddGlobalTestEnvironment(new JapaneseTexts);

}  // namespace
