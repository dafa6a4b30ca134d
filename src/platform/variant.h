#pragma once
// Numeric variant traits: every constant that differs between the 10-byte
// (reference) and the 6-byte build lives here, so the algorithms never test
// the variant themselves.
#include <cstddef>
#include <cstdint>

#include "platform/real.h"

namespace platform {

struct VariantTraits {
  static constexpr int kRealSize = 10;            // table-file real-size byte
  static constexpr std::uint16_t kCols = 12;      // A..L
  static constexpr std::uint16_t kRows = 24;      // last sheet row
  static constexpr std::size_t kNumberRecord = 12;   // error, kind, real
  static constexpr std::size_t kFormulaExtra = 13;   // + text length
  static constexpr std::size_t kTextExtra = 3;       // + text length
  static constexpr std::size_t kValueSize = 10;      // bytes of a real in a record
  static constexpr int kExponentBound = 11356;
  static constexpr const char* kSquareBound = "1E2465";
  static constexpr bool kRoundHalfEven = true;
  static constexpr std::size_t kSearchThreshold = 5598;
  static constexpr int kTraceExponentDigits = 4;
  static constexpr int kSplinePoints = 24;
};

using Variant = VariantTraits;

}  // namespace platform
