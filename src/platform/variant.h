#pragma once
// Numeric variant traits: every constant that differs between the 10-byte
// (reference) and the 6-byte build lives here, so the algorithms never test
// the variant themselves. KALDIMO_REAL48 (set for the kaldimo6 program)
// chooses the 6-byte build; platform/real.h chooses the number type with it.
#include <cstddef>
#include <cstdint>

#include "platform/real.h"

namespace platform {

// The reference build: x87 80-bit extended reals.
struct ExtendedTraits {
  static constexpr const char* kRealName = "80-bit extended reals";  // for --version
  // The program's name in its messages and its recovery directory.
  static constexpr const char* kProgramName = "kaldimo";
  // The help file is this name with ".HLP": each program's help states its
  // own limits (rows, ROUND's halves, the inverse function's name).
  static constexpr const char* kHelpBaseName = "KALDIMO";
  static constexpr int kRealSize = 10;            // table-file real-size byte
  static constexpr std::uint16_t kCols = 12;      // A..L
  static constexpr std::uint16_t kRows = 24;      // last sheet row
  static constexpr std::size_t kNumberRecord = 12;   // error, kind, real
  static constexpr std::size_t kFormulaExtra = 13;   // + text length
  static constexpr std::size_t kTextExtra = 3;       // + text length
  static constexpr std::size_t kValueSize = 10;      // bytes of a real in a record
  // Table files: the width count is always 12 (false) or the used columns (true).
  static constexpr bool kWidthCountIsUsedColumns = false;
  static constexpr int kExponentBound = 11356;
  static constexpr const char* kSquareBound = "1E2465";
  static constexpr bool kRoundHalfEven = true;    // else halves away from zero
  static constexpr std::size_t kSearchThreshold = 5598;
  // Trace and status-line reals of width w: exponent digits, and digits
  // after the point as w less this.
  static constexpr int kTraceExponentDigits = 4;
  static constexpr int kTraceWidthLessDecimals = 9;
  static constexpr int kSplinePoints = 24;
  // The block-function table: numbers of GAUSS and of the inverse function
  // and the inverse function's name.
  static constexpr std::uint8_t kGaussNumber = 3;
  static constexpr std::uint8_t kInverseNumber = 4;
  static constexpr const char* kInverseName = "MATRM1";
};

// The 6-byte build: software 6-byte reals (platform::Real48).
struct SixByteTraits {
  static constexpr const char* kRealName = "6-byte reals";
  static constexpr const char* kProgramName = "kaldimo6";
  static constexpr const char* kHelpBaseName = "KALDIMO6";
  static constexpr int kRealSize = 6;
  static constexpr std::uint16_t kCols = 12;
  static constexpr std::uint16_t kRows = 25;
  static constexpr std::size_t kNumberRecord = 8;
  static constexpr std::size_t kFormulaExtra = 9;
  static constexpr std::size_t kTextExtra = 3;
  static constexpr std::size_t kValueSize = 6;
  static constexpr bool kWidthCountIsUsedColumns = true;
  static constexpr int kExponentBound = 88;
  static constexpr const char* kSquareBound = "1E18";
  static constexpr bool kRoundHalfEven = false;
  static constexpr std::size_t kSearchThreshold = 4076;
  static constexpr int kTraceExponentDigits = 2;
  static constexpr int kTraceWidthLessDecimals = 7;
  static constexpr int kSplinePoints = 25;
  static constexpr std::uint8_t kGaussNumber = 4;
  static constexpr std::uint8_t kInverseNumber = 3;
  static constexpr const char* kInverseName = "MATRM";
};

#ifdef KALDIMO_REAL48
using VariantTraits = SixByteTraits;
#else
using VariantTraits = ExtendedTraits;
#endif
using Variant = VariantTraits;

}  // namespace platform
