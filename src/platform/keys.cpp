#include "platform/keys.h"

#include <cctype>
#include <string_view>

namespace platform::key {

int AltLetter(char latinLetter) {
  // PC keyboard scan codes of the letter keys, row by row.
  constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr int kFirstScan[] = {16, 30, 44};
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(latinLetter)));
  for (int r = 0; r < 3; ++r) {
    auto pos = kRows[r].find(up);
    if (pos != std::string_view::npos) return kExtended + kFirstScan[r] + static_cast<int>(pos);
  }
  return 0;
}

}  // namespace platform::key
