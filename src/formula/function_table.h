#pragma once
// Every function a formula can name, in one table of {name, kind, number,
// arity}. The scanner matches names against it, the function code switches
// over its numbers and the reference walker passes over its names, so a new
// function is one enumerator and one row.
//
// A function's number counts from 1 within its kind, in the order of its
// rows (ORDER Scalar, ORDER RowOrColumn, ORDER Whole below). A recorded
// translation names functions by number, and the parser's rules 19..24 are
// 18 + the whole-formula number, so the orders never change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/variant.h"

namespace formula {

enum class FunctionKind : std::uint8_t {
  kScalar,  // name "(" expression ")"; IF also as name "(" E "," ref "," ref ")"
  kBlock,   // name "(" reference ":" reference ")": an operand over a row or column
  kWhole,   // name "(" block "," [block ","] block ")", only as the whole formula
};

// ORDER Scalar: the rows of kFunctions of kind kScalar.
enum class Scalar : std::uint8_t {
  kAbs = 1, kAtan, kCosh, kExp, kLn, kRound, kSinh, kSqrt, kSqr, kTrunc, kAcos, kAsin, kLog10,
  kLt, kLe, kEq, kEqEps, kGe, kGt, kNeEps, kNot, kIf, kSin, kCos, kTanh
};
// ORDER RowOrColumn: the rows of kind kBlock.
enum class RowOrColumn : std::uint8_t { kSum = 1, kCount, kAverage, kMin, kMax, kDet };
// ORDER Whole: the rows of kind kWhole. GAUSS and the inverse function
// (MATRM1; MATRM in the 6-byte build) trade places between the variants.
enum class Whole : std::uint8_t {
  kTransm = 1,
  kMulmat,
  kGauss = platform::Variant::kGaussNumber,
  kMatrm1 = platform::Variant::kInverseNumber,
  kIntrpl = 5,
  kApprox
};

struct FunctionEntry {
  std::string_view name;   // upper case, as the scanner compares it
  FunctionKind kind;
  std::uint8_t number;     // within its kind, from 1
  // Arguments: expressions for a scalar function (IF's three are its long
  // form; IF(x) is x), blocks for the other two kinds.
  std::uint8_t arity;

  constexpr FunctionEntry(std::string_view n, Scalar f, std::uint8_t a)
      : name(n), kind(FunctionKind::kScalar), number(static_cast<std::uint8_t>(f)), arity(a) {}
  constexpr FunctionEntry(std::string_view n, RowOrColumn f, std::uint8_t a)
      : name(n), kind(FunctionKind::kBlock), number(static_cast<std::uint8_t>(f)), arity(a) {}
  constexpr FunctionEntry(std::string_view n, Whole f, std::uint8_t a)
      : name(n), kind(FunctionKind::kWhole), number(static_cast<std::uint8_t>(f)), arity(a) {}
};

namespace detail {

// The whole-formula row numbered `number` of GAUSS and the inverse function.
constexpr FunctionEntry WholeRow(int number) {
  if (number == platform::Variant::kGaussNumber) return {"GAUSS", Whole::kGauss, 3};
  return {platform::Variant::kInverseName, Whole::kMatrm1, 3};
}

}  // namespace detail

inline constexpr std::array<FunctionEntry, 37> kFunctions{{
    // ORDER Scalar
    {"ABS", Scalar::kAbs, 1},
    {"ATAN", Scalar::kAtan, 1},
    {"COSH", Scalar::kCosh, 1},
    {"EXP", Scalar::kExp, 1},
    {"LN", Scalar::kLn, 1},
    {"ROUND", Scalar::kRound, 1},
    {"SINH", Scalar::kSinh, 1},
    {"SQRT", Scalar::kSqrt, 1},
    {"SQR", Scalar::kSqr, 1},
    {"TRUNC", Scalar::kTrunc, 1},
    {"ACOS", Scalar::kAcos, 1},
    {"ASIN", Scalar::kAsin, 1},
    {"LOG10", Scalar::kLog10, 1},
    {"LT", Scalar::kLt, 1},
    {"LE", Scalar::kLe, 1},
    {"EQ", Scalar::kEq, 1},
    {"EQEPS", Scalar::kEqEps, 1},
    {"GE", Scalar::kGe, 1},
    {"GT", Scalar::kGt, 1},
    {"NEEPS", Scalar::kNeEps, 1},
    {"NOT", Scalar::kNot, 1},
    {"IF", Scalar::kIf, 3},
    {"SIN", Scalar::kSin, 1},
    {"COS", Scalar::kCos, 1},
    {"TANH", Scalar::kTanh, 1},
    // ORDER RowOrColumn
    {"SUM", RowOrColumn::kSum, 1},
    {"COUNT", RowOrColumn::kCount, 1},
    {"AVERAGE", RowOrColumn::kAverage, 1},
    {"MIN", RowOrColumn::kMin, 1},
    {"MAX", RowOrColumn::kMax, 1},
    {"DET", RowOrColumn::kDet, 1},
    // ORDER Whole
    {"TRANSM", Whole::kTransm, 2},
    {"MULMAT", Whole::kMulmat, 3},
    detail::WholeRow(3),
    detail::WholeRow(4),
    {"INTRPL", Whole::kIntrpl, 3},
    {"APPROX", Whole::kApprox, 3},
}};

namespace detail {

// Each kind's rows stand together and are numbered 1, 2, 3... in table
// order; every name is upper case and no name is written twice.
constexpr bool TableInOrder() {
  int seen[3] = {0, 0, 0};
  for (std::size_t i = 0; i < kFunctions.size(); ++i) {
    const FunctionEntry& f = kFunctions[i];
    if (i > 0 && f.kind < kFunctions[i - 1].kind) return false;
    if (f.number != ++seen[static_cast<int>(f.kind)]) return false;
    if (f.name.empty() || f.arity == 0) return false;
    for (char c : f.name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kFunctions[j].name == f.name) return false;
  }
  return true;
}

struct KindRange {
  std::size_t first = 0;  // index of the kind's number 1
  int count = 0;
};

constexpr std::array<KindRange, 3> Ranges() {
  std::array<KindRange, 3> r{};
  for (std::size_t i = kFunctions.size(); i-- > 0;) {
    KindRange& k = r[static_cast<int>(kFunctions[i].kind)];
    k.first = i;
    ++k.count;
  }
  return r;
}

inline constexpr std::array<KindRange, 3> kRanges = Ranges();

}  // namespace detail

static_assert(detail::TableInOrder(), "kFunctions: numbers out of ORDER, or a name twice");

// Functions of one kind; numbers of that kind run 1..FunctionCount(kind).
constexpr int FunctionCount(FunctionKind kind) {
  return detail::kRanges[static_cast<int>(kind)].count;
}

static_assert(FunctionCount(FunctionKind::kScalar) == static_cast<int>(Scalar::kTanh));
static_assert(FunctionCount(FunctionKind::kBlock) == static_cast<int>(RowOrColumn::kDet));
static_assert(FunctionCount(FunctionKind::kWhole) == static_cast<int>(Whole::kApprox));

// The row of function `number` of `kind`, or nullptr when there is none.
constexpr const FunctionEntry* FindFunction(FunctionKind kind, int number) {
  if (number < 1 || number > FunctionCount(kind)) return nullptr;
  return &kFunctions[detail::kRanges[static_cast<int>(kind)].first +
                     static_cast<std::size_t>(number - 1)];
}

// The row of the longest name that begins `text` (upper case), or nullptr.
// Two names that both begin a text are a name and its own beginning (EQ and
// EQEPS, SQR and SQRT, SIN and SINH, COS and COSH): the longer one is meant.
const FunctionEntry* MatchFunctionName(std::string_view text);

}  // namespace formula
