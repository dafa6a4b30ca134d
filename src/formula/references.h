#pragma once
// The cell references of a formula text, found the way the scanner reads
// them: function names are passed over whole (the G10 in LOG10 is no
// reference) and so are numbers (the E5 in 1E5). Copy and the row and
// column commands rewrite references at these positions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace formula {

struct ReferenceSpan {
  std::size_t start = 0;    // position of the column letter in the text, from 0
  std::size_t length = 0;   // letters and row digits as written ("A01" is 3)
  std::size_t letters = 0;  // column letters; the row digits follow them
  std::uint16_t col = 0;    // from 1
  std::uint16_t row = 0;    // from 1
};

// The first reference at or after position `from` of `text` (upper or lower
// case; only the first 79 characters, as the scanner reads them). Where the
// parser would stop at a word that is neither a name nor an address, the
// walk goes on at the word's next character, so "XA1" yields its A1.
std::optional<ReferenceSpan> NextReference(std::string_view text, std::size_t from = 0);

// Every reference of `text`, in order. A caller that rewrites as it goes
// calls NextReference on the rewritten text instead.
std::vector<ReferenceSpan> FindReferences(std::string_view text);

}  // namespace formula
