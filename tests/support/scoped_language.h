#pragma once
// Chooses the language of the program's texts for one test and puts the one before back.

#include "base/texts.h"

namespace shotdater::test {

class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language) : old_(TextLanguage()) { UseLanguage(language); }
  ~ScopedLanguage() { UseLanguage(old_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language old_;
};

}  // namespace shotdater::test
