#pragma once
// The one order in which a folder's names are walked on every system: the order NTFS lists them
// in, so that a folder gives the same log wherever it lies.

#include <string_view>

namespace shotdater {

// Whether name a comes before name b: compared character by character with letters of either
// case taken as the same (Latin, Greek, Cyrillic and fullwidth letters, as NTFS's table of
// capitals has them), then, for names that differ only in case, by code point. A byte that
// begins no UTF-8 character counts as a character of its own, after every real one.
bool NameBefore(std::string_view a, std::string_view b);

// The capital that NTFS compares a letter as; any other code point as it is.
char32_t NameCapital(char32_t c);

}  // namespace shotdater
