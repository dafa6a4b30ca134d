#pragma once
// The shortest decimal text of a number that a given conversion reads back
// as the same number.
#include <string>

namespace platform {

// Answers whether `text` reads back as the number being written.
using ReadsBack = bool (*)(const std::string& text, const void* target);

// The "%G"-style text ("1.5", "1E+20", "7.45058059693E-09") of the finite
// value `v` with the fewest significant digits, at most `maxDigits`, that
// `readsBack(text, target)` accepts; of two such texts of the same length
// the nearer to `v`. For each length it tries the nearest text and then the
// one a unit of its last digit beyond it on the other side of `v`: where the
// numbers' spacing changes (a power of two) the nearest can lie outside the
// interval that reads back while the other one lies inside. Gives the
// nearest text of `maxDigits` digits when none reads back.
std::string ShortestDecimal(long double v, int maxDigits, ReadsBack readsBack, const void* target);

}  // namespace platform
