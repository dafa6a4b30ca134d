#pragma once
// Small text helpers shared by the display and the commands. Texts are
// CP866 byte strings, so a character is a byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace sheet {

// n in decimal, padded on the left with spaces to at least `minWidth`.
std::string IntegerText(long long n, std::size_t minWidth);
// Exactly `width` characters: padded with spaces, or cut.
std::string PadRight(std::string_view text, std::size_t width);
std::string Spaces(std::size_t n);
// Upper-cases the Latin letters only; Cyrillic and all other bytes stay.
std::string UpperCase(std::string_view text);

}  // namespace sheet
