// libFuzzer target comparing the compiled replay with the plain one (built
// with -DKALDIMO_FUZZ=ON, see docs/fuzzing.md).
//
// The input is read from both ends. From the front: a layout byte (how many
// formula cells, which cell is the function cell, where the trial point
// goes), the argument cells' values while the table is translated, then
// the formulas, each written out by a small grammar that takes its choices
// from the bytes (so every input gives formula texts: operators, scalar,
// comparison, row and column functions, IF, DET, matrix functions,
// constants of every kind, references to arguments, numbers, texts, error
// cells, empty cells and other formulas). From the back: the trial points,
// each value a special one (zeros of both signs, NaN, infinities, the
// range's ends, SQR's bound and its neighbours, the edges of EXP, ROUND and
// IF) or the bytes of a real. Two equal tables are translated as a search
// prepares one; one runs through the compiled replay, the other through
// the plain replay, and after every trial point both must hold the same
// bytes in every cell and give the same objective.
//
// KALDIMO_REPLAY_FUZZ_PRINT set in the environment prints each input's
// formulas and points (to read what a minimised input holds).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formula/engine.h"
#include "formula/functions.h"
#include "platform/heap.h"
#include "platform/real.h"
#include "platform/variant.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"
#include "support/quiet_host.h"

namespace {

using platform::Real;
constexpr bool kSix = platform::Variant::kRealSize == 6;

void Check(bool ok) {
  if (!ok) std::abort();
}

using kaldimo_test::QuietHost;

// The input's bytes, taken from the front for the table and from the back
// for the trial points, so that a change to one leaves the other as it
// was; 0 once the two meet.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), back_(size) {}
  std::uint8_t Front() { return front_ < back_ ? data_[front_++] : 0; }
  std::uint8_t Back() { return front_ < back_ ? data_[--back_] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t front_ = 0, back_;
};

// Cells a formula may read: the arguments (listed twice, being what the
// search moves), a number, a text, an error cell, an empty position, the
// formula cells, the matrix's numbers and the result area.
constexpr const char* kCells[] = {
    "A1", "A2", "A3", "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5", "C1", "C2", "C3", "C4", "D1",
    "D2", "D3", "D4", "E1", "E2", "F1", "F3", "G2", "G3", "J1", "J2", "K1", "K2", "L1", "A4", "C5"};
// Lines for SUM, COUNT, AVERAGE, MIN and MAX; the last ones are no lines.
constexpr const char* kLines[] = {"A1:A3", "A1:A1", "A2:A3", "B1:B5", "C1:C4", "A1:C1", "A2:D2",
                                  "J1:J3", "E1:G1", "D1:D4", "C1:C2", "A3:A1", "A1:B2"};
// Square blocks for DET (and the last one no square).
constexpr const char* kSquares[] = {"A1:A1", "E1:F2", "E1:G3", "C1:D2", "A1:B2",
                                    "D3:E4", "B5:B5", "E2:F3", "A1:C2"};
// Blocks of the matrix functions: inputs first, then places for results
// (the last few over cells that formulas or the trial point use).
constexpr const char* kBlocks[] = {"A1:A3", "E1:F2", "E1:G3", "A1:A1", "C1:C2", "E1:E3", "F1:F3",
                                   "C1:D2", "E1:G1", "J1:J1", "K1:K1", "J4:J4", "L1:L1", "J1:K3",
                                   "K1:L2", "A1:A1", "C1:C1", "B1:B1", "D4:D4", "A2:A2"};
constexpr const char* kScalars[] = {"ABS",   "ATAN", "COSH",  "EXP",   "LN",  "ROUND", "SINH",
                                    "SQRT",  "SQR",  "TRUNC", "ACOS",  "ASIN", "LOG10", "LT",
                                    "LE",    "EQ",   "EQEPS", "GE",    "GT",  "NEEPS", "NOT",
                                    "SIN",   "COS",  "TANH",  "SQR",   "SQR", "IF"};
constexpr const char* kRowColumn[] = {"SUM", "COUNT", "AVERAGE", "MIN", "MAX"};
constexpr const char* kWholes[] = {"TRANSM", "MULMAT", "GAUSS", platform::Variant::kInverseName,
                                   "INTRPL", "APPROX"};
constexpr int kWholeArity[] = {2, 3, 3, 3, 3, 3};
constexpr char kOperators[] = "+-*/^";
// Constants: integers, fractions a double holds and ones it does not,
// exponents, the build's SQR bound and EXP limit, its range's ends.
constexpr const char* kConstants[] = {
    "0",   "1",    "2",      "0.5",   "1.5",  "0.1",  "3",     "10",    "0.25",   "7",
    ".5",  "5.",   "1E9",    "1E-9",  "1E+2", "100",  "0.0",   "0.3",   "1E10",   "2E-5",
    "12345678901234567890", "3.14159265358979323846", kSix ? "1E18" : "1E2465",
    kSix ? "88" : "11356",  kSix ? "1.7E38" : "1E4932", kSix ? "3E-39" : "1E-4950",
    kSix ? "1E19" : "1E2466", "1E300", "1E-300", "0.999999999999", "65536", "4294967296"};

template <class T, std::size_t N>
const T& Pick(const T (&table)[N], std::uint8_t b) {
  return table[b % N];
}

// A formula text written from the input's bytes, at most `room` characters
// (the scanner keeps 79).
class FormulaWriter {
 public:
  explicit FormulaWriter(Input& in) : in_(in) {}

  std::string Formula() {
    const std::uint8_t b = in_.Front();
    if (b % 16 == 15) return Whole();
    return Expression(sheet::kMaxCellText, 0);
  }

 private:
  static constexpr int kMaxDepth = 9;

  std::string Whole() {
    const std::uint8_t f = in_.Front();
    std::string s = Pick(kWholes, f);
    s += "(";
    for (int k = 0; k < kWholeArity[f % 6]; ++k) {
      if (k > 0) s += ",";
      s += Pick(kBlocks, in_.Front());
    }
    return s + ")";
  }

  std::string Leaf(int room) {
    const std::uint8_t b = in_.Front();
    const auto rest = static_cast<std::uint8_t>(b / 4);
    if (b % 2 == 0) return Pick(kCells, static_cast<std::uint8_t>(b / 2));
    // Small integers: more distinct constants than are kept as doubles.
    const std::string c = b % 4 == 1 ? std::string(Pick(kConstants, rest)) : std::to_string(rest);
    return static_cast<int>(c.size()) <= room ? c : "1";
  }

  // Keeps the text within `room`: short of it, a leaf.
  std::string Expression(int room, int depth) {
    const std::uint8_t b = in_.Front();
    if (room < 12 || depth >= kMaxDepth || b % 10 < 3) return Leaf(room);
    switch (b % 10) {
      case 3:
      case 4:
      case 5: {
        // Binary: each operand bare (its tree then follows the precedence)
        // or in parentheses.
        const std::uint8_t shape = in_.Front();
        const char op = kOperators[shape % 5];
        const bool parenL = (shape & 8) != 0, parenR = (shape & 16) != 0;
        const int rightMin = 3 + (parenR ? 2 : 0);
        std::string l = Expression(room - 1 - rightMin - (parenL ? 2 : 0), depth + 1);
        if (parenL) l = "(" + l + ")";
        std::string r =
            Expression(room - 1 - static_cast<int>(l.size()) - (parenR ? 2 : 0), depth + 1);
        if (parenR) r = "(" + r + ")";
        return l + op + r;
      }
      case 6: {
        const std::string name = Pick(kScalars, in_.Front());
        if (name == "IF") {
          const std::string a = Pick(kCells, in_.Front()), c = Pick(kCells, in_.Front());
          const int inner = room - 6 - static_cast<int>(a.size() + c.size());
          return "IF(" + Expression(inner, depth + 1) + "," + a + "," + c + ")";
        }
        return name + "(" + Expression(room - 2 - static_cast<int>(name.size()), depth + 1) + ")";
      }
      case 7: {
        const std::uint8_t f = in_.Front();
        if (room < 16) return Leaf(room);
        if (f % 6 == 5) return std::string("DET(") + Pick(kSquares, in_.Front()) + ")";
        return std::string(Pick(kRowColumn, f)) + "(" + Pick(kLines, in_.Front()) + ")";
      }
      case 8: return "-" + Expression(room - 1, depth + 1);
      default: return "(" + Expression(room - 2, depth + 1) + ")";
    }
  }

  Input& in_;
};

// Values an argument takes while the table is translated: ones every
// formula of the grammar can mostly be evaluated at.
Real RecordingValue(std::uint8_t b) {
  const Real values[] = {1.5L, 0.25L, 2, 0, -1, 3, 0.5L, 1, -0.0L, 1e-9L, 4, 10, 100, 1e9L, 0.1L, -2.5L};
  return Pick(values, b);
}

// A trial point's value: a special one, or the bytes of a real.
Real TrialValue(Input& in) {
  using Limits = std::numeric_limits<Real>;
  const Real bound = formula::SquareBound();
  const Real top = Limits::max();
  const Real expLimit = kSix ? 88 : 11356;
  const Real specials[] = {
      0, -0.0L, 1, -1, 0.5L, platform::NextAfter(Real(0.5L), Real(0)),
      platform::NextAfter(Real(0.5L), Real(1)), 2, 1.5L, Limits::quiet_NaN(), Limits::infinity(),
      -Limits::infinity(), top, -top, Limits::min(), -Limits::min(), Limits::denorm_min(), bound,
      -bound, platform::NextAfter(bound, top), platform::NextAfter(bound, Real(0)),
      -platform::NextAfter(bound, top), expLimit, platform::NextAfter(expLimit, top), -expLimit,
      1e9L, platform::NextAfter(Real(1e9L), top), 1e-9L, platform::NextAfter(Real(1e-9L), Real(1)),
      kSix ? 1e30L : 1e300L, kSix ? 1e-30L : 1e-300L, 3, -2.5L, 0.25L, 1e18L, 7};
  constexpr std::size_t kSpecials = sizeof specials / sizeof specials[0];
  const std::uint8_t b = in.Back();
  if (b < 3 * kSpecials) return specials[b % kSpecials];
  std::uint8_t bytes[10] = {};
  for (std::uint8_t& x : bytes) x = in.Back();
  if (b % 2 == 0) {  // a double's bits
    double d = 0;
    std::memcpy(&d, bytes, sizeof d);
    return Real(static_cast<long double>(d));
  }
#ifdef KALDIMO_REAL48
  platform::Real48::Bytes six;
  std::memcpy(six.data(), bytes, six.size());
  return platform::Real48::FromBytes(six);
#else
  // An extended real as an operation could give it: the integer bit set
  // exactly when the exponent is not 0.
  const bool normal = (bytes[8] | (bytes[9] & 0x7F)) != 0;
  bytes[7] = static_cast<std::uint8_t>(normal ? bytes[7] | 0x80 : bytes[7] & 0x7F);
  long double v = 0;
  std::memcpy(&v, bytes, 10);
  return v;
#endif
}

// The layout both tables share, as the input chose it.
struct Layout {
  std::vector<std::string> formulas;  // C1..C4, then D1..D4
  Real recording[3] = {};
  formula::ReplayBinding binding;
};

std::uint16_t FormulaCol(std::size_t k) { return static_cast<std::uint16_t>(3 + k / 4); }
std::uint16_t FormulaRow(std::size_t k) { return static_cast<std::uint16_t>(1 + k % 4); }

Layout ReadLayout(Input& in) {
  Layout l;
  const std::uint8_t b = in.Front();
  const std::size_t count = 1 + (b & 7);
  for (Real& v : l.recording) v = RecordingValue(in.Front());
  FormulaWriter writer(in);
  for (std::size_t k = 0; k < count; ++k) l.formulas.push_back(writer.Formula());
  // The function cell: mostly the last formula; else the first, an
  // argument, a number, a text.
  const std::uint16_t last = static_cast<std::uint16_t>(count - 1);
  std::uint16_t fc = FormulaCol(last), fr = FormulaRow(last);
  const std::uint16_t others[4][2] = {{3, 1}, {1, 2}, {2, 1}, {2, 2}};  // C1, A2, B1, B2
  if (const int pick = (b >> 3) & 7; pick >= 4) {
    fc = others[pick - 4][0];
    fr = others[pick - 4][1];
  }
  // The trial point: down A1:A3; or along a row over a number and a
  // formula cell, over an error cell, or down past the used cells.
  switch (b >> 6) {
    case 1: l.binding = {1, 1, 3, 1, fc, fr}; break;
    case 2: l.binding = {1, 3, 3, 3, fc, fr}; break;
    case 3: l.binding = {1, 2, 1, 4, fc, fr}; break;
    default: l.binding = {1, 1, 1, 3, fc, fr}; break;
  }
  return l;
}

struct Table {
  Table() : sheet(heap), engine(sheet, heap, host) {}
  QuietHost host;
  platform::Heap heap;
  sheet::Sheet sheet;
  formula::Engine engine;
};

void Fill(sheet::Sheet& s, const Layout& l) {
  for (std::uint16_t r = 1; r <= 3; ++r) sheet::CreateNumberCell(s, 1, r, l.recording[r - 1]);
  sheet::CreateNumberCell(s, 2, 1, 4);
  sheet::CreateTextCell(s, 2, 2, "T");
  sheet::CreateNumberCell(s, 2, 3, 9);
  sheet::CellAt(s, 2, 3)->SetErrorMark(true);
  sheet::CreateNumberCell(s, 2, 5, -3);
  const Real matrix[] = {2, 1, 0.5L, 1, 3, 1, 0, 1, 4};  // E1:G3, column by column
  for (std::uint16_t c = 0; c < 3; ++c)
    for (std::uint16_t r = 0; r < 3; ++r)
      sheet::CreateNumberCell(s, static_cast<std::uint16_t>(5 + c), static_cast<std::uint16_t>(1 + r),
                              matrix[3 * c + r]);
  for (std::size_t k = 0; k < l.formulas.size(); ++k)
    sheet::CreateFormulaCell(s, FormulaCol(k), FormulaRow(k), l.formulas[k], 0);
}

// Translates the table as a search's preparation does; false where a
// search would stop (a failed formula, a refused check).
bool Prepare(Table& t, const Layout& l) {
  Fill(t.sheet, l);
  if (!t.engine.BeginTranslation()) return false;
  if (t.engine.Translate().result != formula::TranslationResult::kDone) return false;
  if (!t.engine.ReplayCheck()) return false;
  t.engine.SetReplayBinding(l.binding);
  return true;
}

std::string Text(Real v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", static_cast<long double>(platform::Wide(v)));
  return buf;
}

void Print(const Layout& l, const std::vector<std::array<Real, 3>>& points) {
  for (std::size_t k = 0; k < l.formulas.size(); ++k)
    std::fprintf(stderr, "%c%u: %s\n", 'A' + FormulaCol(k) - 1, FormulaRow(k), l.formulas[k].c_str());
  std::fprintf(stderr, "recorded at %s %s %s; binding %u,%u:%u,%u; function cell %c%u\n",
               Text(l.recording[0]).c_str(), Text(l.recording[1]).c_str(),
               Text(l.recording[2]).c_str(), l.binding.col1, l.binding.row1, l.binding.col2,
               l.binding.row2, 'A' + l.binding.functionCol - 1, l.binding.functionRow);
  for (const auto& x : points)
    std::fprintf(stderr, "point %s %s %s\n", Text(x[0]).c_str(), Text(x[1]).c_str(), Text(x[2]).c_str());
}

bool SameBits(Real a, Real b) {
#ifdef KALDIMO_REAL48
  return a.RawBits() == b.RawBits();  // the invalid value's mark included
#else
  return std::memcmp(&a, &b, platform::Variant::kValueSize) == 0;
#endif
}

// Every position's record, byte for byte, in both tables.
bool SameCells(const sheet::Sheet& a, const sheet::Sheet& b) {
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
      const sheet::CellRecord* x = sheet::CellAt(a, c, r);
      const sheet::CellRecord* y = sheet::CellAt(b, c, r);
      if ((x == nullptr) != (y == nullptr)) return false;
      if (x == nullptr) continue;
      if (x->Size() != y->Size() || std::memcmp(x->Bytes(), y->Bytes(), x->Size()) != 0) {
        std::fprintf(stderr, "cell %c%u differs: compiled %s, plain %s\n", 'A' + c - 1, r,
                     Text(x->IsText() ? Real(0) : x->Value()).c_str(),
                     Text(y->IsText() ? Real(0) : y->Value()).c_str());
        return false;
      }
    }
  return true;
}

// Sets every value that is not finite to 0: what the integrity check asks
// of a sheet between two commands, and the one thing the replays may leave
// otherwise (see the end of LLVMFuzzerTestOneInput).
void ZeroNonFinite(sheet::Sheet& s) {
  for (std::uint16_t c = 1; c <= sheet::kCols; ++c)
    for (std::uint16_t r = 1; r <= sheet::kRows; ++r) {
      sheet::CellRecord* x = sheet::CellAt(s, c, r);
      if (x != nullptr && !x->IsText() && !platform::IsFinite(x->Value())) x->SetValue(0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const Layout layout = ReadLayout(in);
  std::vector<std::array<Real, 3>> points(1 + in.Back() % 8);
  for (auto& x : points)
    for (Real& v : x) v = TrialValue(in);
  if (std::getenv("KALDIMO_REPLAY_FUZZ_PRINT") != nullptr) Print(layout, points);

  Table compiled, plain;
  const bool ready = Prepare(compiled, layout);
  Check(Prepare(plain, layout) == ready);  // the same table, the same answer
  if (std::getenv("KALDIMO_REPLAY_FUZZ_PRINT") != nullptr)
    std::fprintf(stderr, "%s\n", !ready                              ? "no search: refused"
                                  : compiled.engine.ReplayCompiled() ? "compiled"
                                                                     : "not compiled");
  if (ready) {
    plain.engine.ReleaseCompiledReplay();
    Check(SameCells(compiled.sheet, plain.sheet));
    // Last the point the table was translated at, as a search ends on a
    // finite point.
    points.push_back({layout.recording[0], layout.recording[1], layout.recording[2]});
    for (const auto& x : points) {
      const Real a = compiled.engine.ReplayRun(x.data());
      const Real b = plain.engine.ReplayRun(x.data());
      const bool same = SameCells(compiled.sheet, plain.sheet);
      if (!same || !SameBits(a, b)) {
        std::fprintf(stderr, "objective: compiled %s, plain %s (compiled form %s)\n", Text(a).c_str(),
                     Text(b).c_str(), compiled.engine.ReplayCompiled() ? "in use" : "refused");
        Print(layout, points);
        std::abort();
      }
    }
    // Even so a cell may still hold an earlier point's value, an infinity
    // too: a formula that reads what a matrix function later in the order
    // writes gets the value the replay before left there (C2 =
    // TRANSM(C1:C1,J1:J1) before C3 = TRANSM(A1:A3,C1:D2) copies into J1
    // the -inf that C3 wrote into C1 at the point before; docs/functions.md).
    // Both tables hold such values alike, as compared above; the rest of the
    // integrity check follows.
    ZeroNonFinite(compiled.sheet);
    ZeroNonFinite(plain.sheet);
  }
  compiled.engine.ReleaseTranslation();
  plain.engine.ReleaseTranslation();
  Check(sheet::CheckIntegrity(compiled.sheet, compiled.heap).empty());
  Check(sheet::CheckIntegrity(plain.sheet, plain.heap).empty());
  return 0;
}
