#pragma once
// The record of a non-empty cell, laid out byte for byte as the table file
// stores it and allocated with exactly its size (never larger):
//
//   offset 0   1 byte   error mark: 1 when the value is from a failed evaluation
//   offset 1   1 byte   kind: 0 text, 1 number, 2 formula
//   text:      offset 2 length byte, then at most 79 CP866 characters   (L + 3)
//   number:    offset 2 the value, 10-byte extended real                 (12)
//   formula:   offset 2 the value, offset 12 length byte, upper-case text (L + 13)
//
// A CellRecord is never constructed: a pointer to one names heap bytes of
// that layout, read and written through the accessors below.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/real.h"
#include "platform/variant.h"

namespace sheet {

using platform::Real;

enum class CellKind : std::uint8_t { kText = 0, kNumber = 1, kFormula = 2 };

constexpr std::size_t kMaxCellText = 79;

static_assert(!std::is_floating_point_v<Real> || std::numeric_limits<Real>::digits == 64,
              "the reference build keeps x87 extended reals in cell records");

class CellRecord {
 public:
  CellRecord() = delete;

  static constexpr std::size_t kValueOffset = 2;
  static constexpr std::size_t kTextOffset = 2;  // length byte of a text cell
  static constexpr std::size_t kFormulaTextOffset = 2 + platform::Variant::kValueSize;

  static std::size_t TextSize(std::size_t len) { return len + platform::Variant::kTextExtra; }
  static std::size_t NumberSize() { return platform::Variant::kNumberRecord; }
  static std::size_t FormulaSize(std::size_t len) { return len + platform::Variant::kFormulaExtra; }

  bool ErrorMark() const { return Bytes()[0] != 0; }
  void SetErrorMark(bool on) { Bytes()[0] = on ? 1 : 0; }
  CellKind Kind() const { return static_cast<CellKind>(Bytes()[1]); }
  bool IsText() const { return Kind() == CellKind::kText; }
  bool IsNumber() const { return Kind() == CellKind::kNumber; }
  bool IsFormula() const { return Kind() == CellKind::kFormula; }

  // Number and formula records only.
  Real Value() const { return platform::LoadReal(Bytes() + kValueOffset); }
  void SetValue(Real v) { platform::StoreReal(v, Bytes() + kValueOffset); }

  // The text of a text cell or the formula text of a formula cell; empty
  // for a number cell.
  std::string_view Text() const {
    const std::uint8_t* b = Bytes();
    if (IsText()) return {reinterpret_cast<const char*>(b + kTextOffset + 1), b[kTextOffset]};
    if (IsFormula())
      return {reinterpret_cast<const char*>(b + kFormulaTextOffset + 1), b[kFormulaTextOffset]};
    return {};
  }

  // Size of this record from its kind and stored length.
  std::size_t Size() const {
    switch (Kind()) {
      case CellKind::kText: return TextSize(Bytes()[kTextOffset]);
      case CellKind::kNumber: return NumberSize();
      case CellKind::kFormula: return FormulaSize(Bytes()[kFormulaTextOffset]);
    }
    return NumberSize();
  }

  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
  std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
};

}  // namespace sheet
