#pragma once
// The search's shared ground: the work storage, the run state and the
// schedule, the events and the callbacks through which the search methods
// reach the model and the screen. The methods in this folder know nothing
// of the sheet: they see the objective only as SearchHost::Objective and
// report only through SearchHost::ShowReport.
//
// Indexing: argument i (1..n) is element i - 1 of every point and vector;
// bit p (1..TotalBits) of the bit string is element p (element 0 unused),
// because the window and pattern arithmetic counts bits from 1.
//
// Order of use by the sheet side, for one Global Search or Local Search:
//   work := TakeWorkStorage(sizeof(SearchWork)); new (work) SearchWork{}
//     (value-initialised: all zeros, so no copy ever reads an unset value)
//   LoadProblem: CheckProblem (optimize/problem_check.h) over the cell values, which
//     also fills bitCount; lowerBound, startPoint, upperBound copied in
//   AskTrace (trace.h: PrepareTraceFile, DefaultTraceName), start prompts
//   RunState: n, nmAccuracy, globalSearch, firstStart, lastStart
//   RunSearch (search_driver.h)   the descents, events 1 to 5
//   afterwards: "Мало памяти." when RunSearch said so, "Не могу записать
//   файл." when TraceWriter::WriteFailed(), then release the translation
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/real.h"
#include "platform/variant.h"

namespace search {

using platform::Real;

// The longest possible block: one column of the sheet.
constexpr int kMaxArgs = platform::Variant::kRows;
constexpr int kMaxBitsPerArg = 15;
// Places of the bit string; at most kMaxArgs * kMaxBitsPerArg are used.
constexpr int kBitCapacity = 1500;
constexpr int kStoreCapacity = 5;    // promising points of the global search
constexpr int kSimplexCapacity = 6;  // vertices of the global search's simplex
constexpr int kKnownCapacity = 10;   // minima remembered within one search
// Evaluation and iteration counts. 64 bits: a descent that runs for days
// passes 2^31 evaluations, and a wrapped count would break the report rhythm
// and show nonsense; 2^63 is out of reach of any run.
using SearchCount = std::int64_t;

// Evaluations a local descent may run without any report before the user
// is given a look at it and the run-time menu (SearchHost::ShowIdleReport).
constexpr SearchCount kIdleReportEvery = 1000;

using Point = std::array<Real, kMaxArgs>;

// The first n coordinates of a point, copied as bytes: an extended real
// loaded and stored again costs several times an integer move, and the copy
// is the same value.
inline void CopyPoint(Real* to, const Real* from, int n) {
  std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Real));
}

// False for the objective of a failed evaluation (infinite, or the largest
// real where the type has no infinity): the function is undefined there.
// Where there is an infinity the largest real is a value like any other.
inline bool IsDefinedValue(Real v) {
  return platform::IsFinite(v) &&
         (std::numeric_limits<Real>::has_infinity || !(v == std::numeric_limits<Real>::max()));
}

// Promising points found by a window or coordinate search, with values.
struct PointStore {
  int count;  // 0 to kStoreCapacity
  std::array<Real, kStoreCapacity> value;
  std::array<Point, kStoreCapacity> point;
};

// The global search's small simplex (3 to 6 vertices), values beside.
struct SimplexTable {
  int count;
  std::array<Real, kSimplexCapacity> value;
  std::array<Point, kSimplexCapacity> point;
};

// Everything a search keeps in arrays. Plain data, so it can live in the
// heap-accounted block the engine's TakeWorkStorage hands out (placement
// new, nothing to destroy); the only constructor work is the 6-byte real's
// zeroing of its value. Only the first n entries of a point, and bits 1 to
// TotalBits, mean anything.
struct SearchWork {
  Point startPoint;   // x0, the StartBlock cells
  Point lowerBound;   // a
  Point upperBound;   // b
  std::array<std::int16_t, kMaxArgs> bitCount;  // k, 1..15 once checked
  Point trialPoint;      // x: what the next evaluation writes into the model
  Point bestPoint;       // best point of the current descent
  Point iterStartPoint;  // bestPoint when the current iteration started
  Point savedPoint;      // work vector of the extrapolation and simplex steps
  Point gridStep;        // h_i = (b_i - a_i) / (2^k_i - 1)
  // Gray code of a grid point, one 0/1 byte per bit; element 0 unused.
  std::array<std::uint8_t, kBitCapacity + 1> bitString;
  // The window search's copy of the bit string (same indexing).
  std::array<std::uint8_t, kBitCapacity + 1> savedBits;
  PointStore pointStore;
  SimplexTable simplexTable;
  std::array<Real, kKnownCapacity> knownMinima;  // the first knownCount count
  // SnapOne's last input and result per argument (see gridFlags).
  // Snapping only compares its input, so an equal input has the same
  // result, and a result snaps to itself; ComputeGridSteps forgets them.
  Point snapIn;
  Point snapOut;
  // Per argument: bit 0 set when snapIn and snapOut hold a snap; above it
  // the form of the halving walk that serves its grid (internal/grid_walk.h).
  std::array<std::uint8_t, kMaxArgs> gridFlags;
};
static_assert(std::is_nothrow_default_constructible_v<SearchWork>);
static_assert(std::is_trivially_copyable_v<SearchWork>);
static_assert(std::is_trivially_destructible_v<SearchWork>);

enum class SearchState : std::int16_t {
  kRunning = 0,
  kEndRequested = 2,  // the user chose End of search (or memory ran out)
  kConverged = 3,     // the descent has converged
  kKnownMinimum = 4,  // the descent reached a value already in knownMinima
};

// Scalars of one search, held by the driver; the methods read and change
// them. The sheet side fills the fields marked "in" before RunSearch.
struct RunState {
  int n = 0;               // in: ArgCount, 2..kMaxArgs
  int totalBits = 0;       // L = k_1 + ... + k_n
  int patternSpan = 0;     // L2, the least power of two not below L
  Real objectiveValue = 0;   // F after the last evaluation
  Real bestValue = 0;        // value at bestPoint
  Real iterStartValue = 0;   // bestValue when the iteration started
  // Counters of the current descent.
  SearchCount evalCount = 0;
  SearchCount lastImproveCount = 0;  // evalCount at the last strict improvement
  SearchCount iterCount = 0;
  SearchState searchState = SearchState::kRunning;
  int knownCount = 0;      // entries of knownMinima, 0..kKnownCapacity

  // The global method's schedule, for one descent.
  int globality = 0;       // G, the window length in bits (a power of two)
  int phase = 1;           // 1 or 2
  int prevGlobality = 0;   // G before its last change; doubling skips it

  bool globalSearch = true;  // in: the search kind; the run-time menu may change it
  Real nmAccuracy = 0;       // in: accuracy number of the Nelder-Mead method
  int firstStart = 0;        // in: first start number (0 = the given point)
  int lastStart = 0;         // in: last start number, not below firstStart
  int startNumber = 0;       // the current start number
};

enum class SearchEvent : int {
  kDescentStart = 1,  // before the descent's first evaluation
  kProgress = 2,      // after the first evaluation, each global iteration, local reports
  kNewMinimum = 3,    // a descent ended without reaching a recorded value
  kKnownMinimum = 4,  // a descent ended at a value already in knownMinima
  kSearchEnd = 5,     // the search is over
};

// The values a report carries. `point` is trialPoint (n coordinates).
struct SearchReport {
  SearchEvent event;
  int n;
  SearchCount evalCount;
  SearchCount lastImproveCount;
  SearchCount iterCount;
  int globality;     // 0 in the report after a descent's first evaluation and at the end
  int startNumber;   // 0 at the end
  Real objectiveValue;
  const Real* point;
};

// What the search needs from the program around it.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Writes point[0..n-1] into the model and returns the objective. Called
  // thousands of times per search: no allocation, drawing or key look-up.
  virtual Real Objective(const Real* point, int n) = 0;
  // The screen side of a report, after the core has written the trace
  // record: for every event but kDescentStart redraw the sheet, the cell
  // cursor and the status line (StatusLineText, trace.h); when a key is
  // waiting run the run-time menu, which may set state.searchState and
  // state.globalSearch (Global search / Local search: kRunning and the
  // kind; End of search: kEndRequested). Nothing else may change.
  virtual void ShowReport(const SearchReport& report, RunState& state) = 0;
  // A local descent that has gone kIdleReportEvery evaluations without a
  // report (a flat or diverging function never improves, so it would never
  // report and the user could never end it) calls this with the best value
  // and point so far. No trace record is written for it. By default it is
  // the screen side of a progress report, run-time menu included.
  virtual void ShowIdleReport(const SearchReport& report, RunState& state) {
    ShowReport(report, state);
  }
};

}  // namespace search
