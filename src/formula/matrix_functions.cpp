// The whole-formula functions: TRANSM and MULMAT, and the solvers GAUSS,
// MATRM1, INTRPL and APPROX. They write their results into other cells
// through store number and give their own cell one value.
//
// The block checks are made only when no translation is being recorded; a
// failed check is a syntax error. While recording, TRANSM and MULMAT run
// their loops over whatever the corners give, and the solvers skip the
// numeric-block check. A translation is recorded right after an unrecorded
// pass over the same table, so whatever that pass refused (a text cell in a
// matrix, a solver's blocks of the wrong shape, which nothing could be
// computed from) is a syntax error here too, as it was there.
#include <cmath>

#include "formula/internal/block_cells.h"
#include "formula/function_table.h"
#include "formula/functions.h"
#include "formula/linear_algebra.h"

namespace formula {
namespace {

using blocks::ColCount;
using blocks::IsLine;
using blocks::LineLength;
using blocks::NumericBlock;
using blocks::Ordered;
using blocks::RowCount;

// A solver's blocks do not fit; the formula's value is then of no use.
Real Refuse(EvalFlags& flags) {
  flags.syntaxError = true;
  return 0;
}

// Writes m with its top-left at `at`'s first corner, column by column, top
// to bottom (the order of TRANSM and MULMAT). Positions outside the sheet
// are an evaluation error; the others are still written.
void WriteMatrix(sheet::Sheet& s, const Block& at, const linalg::Matrix& m, EvalFlags& flags) {
  for (int j = 0; j < m.cols; ++j)
    for (int i = 0; i < m.rows; ++i)
      blocks::Store(s, at.col1 + j, at.row1 + i, m(i, j), flags.evalError);
}

// TRANSM(source, target): the source transposed, its top-left at the
// target's first corner. Each cell is read just before its image is
// written, so an overlapping target feeds back what was already written.
// Own value: the last element written (the source's bottom-right value).
Real Transpose(sheet::Sheet& s, const Block& src, const Block& tgt, bool recording,
               EvalFlags& flags) {
  if (!recording && !(Ordered(src) && Ordered(tgt) && NumericBlock(s, src))) {
    flags.syntaxError = true;
    return 0;
  }
  Real last = 0;
  bool unfit = false;
  for (int c = src.col1; c <= src.col2; ++c)
    for (int r = src.row1; r <= src.row2; ++r) {
      last = blocks::MatrixValue(s, c, r, unfit);
      blocks::Store(s, tgt.col1 + (r - src.row1), tgt.row1 + (c - src.col1), last,
                    flags.evalError);
    }
  if (unfit) flags.syntaxError = true;
  return last;
}

// MULMAT(A, B, C): C = A B, computed element by element in the order it is
// written, with the operands read afresh for each element. Own value: the
// last element, row m and column p of the product.
Real MultiplyBlocks(sheet::Sheet& s, const Block& a, const Block& b, const Block& c,
                    bool recording, EvalFlags& flags) {
  if (!recording && !(Ordered(a) && Ordered(b) && Ordered(c) && ColCount(a) == RowCount(b) &&
                      NumericBlock(s, a) && NumericBlock(s, b))) {
    flags.syntaxError = true;
    return 0;
  }
  const int m = RowCount(a), n = ColCount(a), p = ColCount(b);
  Real sum = 0;
  bool unfit = false;
  for (int j = 1; j <= p; ++j)
    for (int i = 1; i <= m; ++i) {
      sum = 0;
      for (int k = 1; k <= n; ++k)
        sum += blocks::MatrixValue(s, b.col1 + j - 1, b.row1 + k - 1, unfit) *
               blocks::MatrixValue(s, a.col1 + k - 1, a.row1 + i - 1, unfit);
      if (!platform::IsFinite(sum)) {
        flags.evalError = true;  // overflow: that cell keeps what it held
        continue;
      }
      blocks::Store(s, c.col1 + j - 1, c.row1 + i - 1, sum, flags.evalError);
    }
  if (unfit) flags.syntaxError = true;
  return platform::IsFinite(sum) ? sum : 0;
}

// Reads a matrix argument; false (a syntax error) when a cell is a text,
// which only a recording pass lets through.
bool Read(const sheet::Sheet& s, const Block& b, linalg::Matrix& m, EvalFlags& flags) {
  bool unfit = false;
  blocks::ReadMatrix(s, b, m, unfit);
  if (unfit) flags.syntaxError = true;
  return !unfit;
}

bool ReadLine(const sheet::Sheet& s, const Block& b, linalg::Vector& v, EvalFlags& flags) {
  bool unfit = false;
  blocks::ReadLine(s, b, v, unfit);
  if (unfit) flags.syntaxError = true;
  return !unfit;
}

// Factors A for GAUSS and MATRM1; a singular matrix is an evaluation error.
bool FactorSquare(const linalg::Matrix& a, linalg::LuFactors& f, EvalFlags& flags) {
  linalg::Factor(a, f);
  if (f.singular || !platform::IsFinite(f.det)) {
    flags.evalError = true;
    return false;
  }
  return true;
}

// GAUSS(A, B, X): solves A X = B for every column of B and writes X with its
// top-left at X's first corner. Own value: det(A).
Real SolveSystem(sheet::Sheet& s, const Block& a, const Block& b, const Block& x, bool recording,
                 linalg::Workspace& w, EvalFlags& flags) {
  const bool shapes = Ordered(a) && Ordered(b) && Ordered(x) && RowCount(a) == ColCount(a) &&
                      RowCount(b) == RowCount(a);
  if (!shapes) return Refuse(flags);
  if (!recording && !(NumericBlock(s, a) && NumericBlock(s, b))) return Refuse(flags);
  if (!Read(s, a, w.a, flags) || !Read(s, b, w.b, flags)) return 0;
  if (!FactorSquare(w.a, w.factors, flags)) return 0;
  linalg::Solve(w.factors, w.b, w.x);
  if (!linalg::AllFinite(w.x)) {
    flags.evalError = true;
    return 0;
  }
  WriteMatrix(s, x, w.x, flags);
  return w.factors.det;
}

// MATRM1(A, B, C): writes A's inverse at C's first corner, then the product
// A times that inverse (the identity up to rounding, a check on the
// inverse) at B's first corner. Own value: det(A).
Real Invert(sheet::Sheet& s, const Block& a, const Block& b, const Block& c, bool recording,
            linalg::Workspace& w, EvalFlags& flags) {
  const bool shapes = Ordered(a) && Ordered(b) && Ordered(c) && RowCount(a) == ColCount(a);
  if (!shapes) return Refuse(flags);
  if (!recording && !NumericBlock(s, a)) return Refuse(flags);
  if (!Read(s, a, w.a, flags)) return 0;
  if (!FactorSquare(w.a, w.factors, flags)) return 0;
  linalg::Matrix& identity = w.b;
  identity.Reshape(w.a.rows, w.a.rows);
  for (int i = 0; i < w.a.rows; ++i) identity(i, i) = 1;
  linalg::Matrix& inverse = w.x;
  linalg::Solve(w.factors, identity, inverse);
  linalg::Multiply(w.a, inverse, w.product);
  if (!linalg::AllFinite(inverse) || !linalg::AllFinite(w.product)) {
    flags.evalError = true;
    return 0;
  }
  WriteMatrix(s, c, inverse, flags);
  WriteMatrix(s, b, w.product, flags);
  return w.factors.det;
}

// INTRPL(X, Y, T): the natural cubic spline through the knots (X, Y),
// evaluated at the abscissas in T's left column and written into its right
// column, top to bottom. Own value: the last value written.
Real Interpolate(sheet::Sheet& s, const Block& x, const Block& y, const Block& t, bool recording,
                 linalg::Workspace& w, EvalFlags& flags) {
  const Block abscissas{t.col1, t.row1, t.col1, t.row2};
  const bool shapes = IsLine(x) && IsLine(y) && LineLength(x) == LineLength(y) &&
                      LineLength(x) >= 2 && Ordered(t) && ColCount(t) == 2;
  if (!shapes) return Refuse(flags);
  if (!recording && !(NumericBlock(s, x) && NumericBlock(s, y) && NumericBlock(s, abscissas)))
    return Refuse(flags);
  linalg::Vector &kx = w.u, &ky = w.v, &at = w.t;
  if (!ReadLine(s, x, kx, flags) || !ReadLine(s, y, ky, flags) ||
      !ReadLine(s, abscissas, at, flags))
    return 0;
  if (!linalg::MakeNaturalSpline(kx, ky, w.spline)) {
    flags.evalError = true;  // knots repeated or out of order
    return 0;
  }
  linalg::Vector& values = w.values;
  values.Resize(at.size);
  for (int i = 0; i < at.size; ++i) values[i] = linalg::SplineValue(w.spline, at[i]);
  if (!linalg::AllFinite(values)) {
    flags.evalError = true;
    return 0;
  }
  for (int i = 0; i < values.size; ++i)
    blocks::Store(s, t.col1 + 1, t.row1 + i, values[i], flags.evalError);
  return values.Back();
}

// APPROX(X, Y, C): the least-squares polynomial through the points (X, Y)
// with as many coefficients as C has cells, written along C from the
// constant term up. Own value: the root-mean-square residual.
Real Approximate(sheet::Sheet& s, const Block& x, const Block& y, const Block& c, bool recording,
                 linalg::Workspace& w, EvalFlags& flags) {
  const bool shapes = IsLine(x) && IsLine(y) && LineLength(x) == LineLength(y) && IsLine(c) &&
                      LineLength(c) <= LineLength(x);
  if (!shapes) return Refuse(flags);
  if (!recording && !(NumericBlock(s, x) && NumericBlock(s, y))) return Refuse(flags);
  linalg::Vector &px = w.u, &py = w.v, &coef = w.coef;
  if (!ReadLine(s, x, px, flags) || !ReadLine(s, y, py, flags)) return 0;
  if (!linalg::FitPolynomial(px, py, LineLength(c), coef, w.fit)) {
    flags.evalError = true;  // too few distinct abscissas, or overflow
    return 0;
  }
  Real squares = 0;
  for (int i = 0; i < px.size; ++i) {
    const Real r = py[i] - linalg::PolynomialValue(coef, px[i]);
    squares += r * r;
  }
  const Real rms = platform::Sqrt(squares / static_cast<Real>(px.size));
  if (!platform::IsFinite(rms)) {
    flags.evalError = true;
    return 0;
  }
  for (int k = 0; k < coef.size; ++k) {
    int col = 0, row = 0;
    blocks::LineCell(c, k, col, row);
    blocks::Store(s, col, row, coef[k], flags.evalError);
  }
  return rms;
}

}  // namespace

Real WholeFormulaFunction(sheet::Sheet& s, int number, const Block* args, int count,
                          bool recording, EvalFlags& flags, linalg::Workspace* lent) {
  const FunctionEntry* f = FindFunction(FunctionKind::kWhole, number);
  if (f == nullptr || args == nullptr || count != f->arity) {
    flags.syntaxError = true;
    return 0;
  }
  for (int k = 0; k < count; ++k)
    if (!blocks::CornersInSheet(args[k])) {
      flags.syntaxError = true;
      return 0;
    }
  // Set as the action starts, whatever the checks find.
  s.modified = true;
  const auto function = static_cast<Whole>(number);
  if (function == Whole::kTransm) return Transpose(s, args[0], args[1], recording, flags);
  if (function == Whole::kMulmat)
    return MultiplyBlocks(s, args[0], args[1], args[2], recording, flags);
  const blocks::Work work(lent);
  switch (function) {
    case Whole::kGauss: return SolveSystem(s, args[0], args[1], args[2], recording, *work, flags);
    case Whole::kMatrm1: return Invert(s, args[0], args[1], args[2], recording, *work, flags);
    case Whole::kIntrpl:
      return Interpolate(s, args[0], args[1], args[2], recording, *work, flags);
    case Whole::kApprox:
      return Approximate(s, args[0], args[1], args[2], recording, *work, flags);
    case Whole::kTransm:
    case Whole::kMulmat:
      break;
  }
  return 0;
}

}  // namespace formula
