// Comparing and searching UTF-16 text with the platform's compare options (case-insensitive, backwards,
// anchored, numeric).
#pragma once

#include <driver/utility/DriverTypes.h>

#include <string>

namespace string_search {

// -1, 0 or 1.
int compare(const std::u16string& a, const std::u16string& b, CompareOptions options);
// The first (with kCompareBackwards the last) occurrence of `needle` inside `range` of `haystack`;
// location -1 when there is none, the range is out of bounds or the needle is empty.
TextRange find(const std::u16string& haystack, const std::u16string& needle, TextRange range, CompareOptions options);

} // namespace string_search
