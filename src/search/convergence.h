#pragma once
// The course of the last search for its convergence chart: per descent the
// running best value against the evaluation count, taken from the reports
// the search makes anyway, so the evaluations themselves cost nothing more.
//
// Memory is fixed when the record is made and never grows: a descent keeps
// at most kConvergencePoints improvements (a long one is thinned to every 2^k-th
// improvement) and its newest report, and the record keeps the
// kConvergenceLines descents with the lowest final values, in start-number
// order. It lives in ordinary memory, not in the accounted heap, so that no
// free-memory figure changes because a search was recorded.
#include <array>
#include <memory>

#include "search/search_state.h"

namespace search {

constexpr int kConvergenceLines = 8;
constexpr int kConvergencePoints = 256;

// Methods a descent ran with (the run-time menu may switch them).
enum ConvergenceMethod : unsigned {
  kConvergenceGlobal = 1,
  kConvergenceLocal = 2,
};

struct ConvergencePoint {
  SearchCount evalCount = 0;
  Real best = 0;
};

// One descent. points[0..count-1] are improvements of the running best,
// in order; `last` is the newest report (the best so far and its count),
// which ends the line even when the best has not changed since.
struct ConvergenceLine {
  int startNumber = 0;
  unsigned methods = 0;  // ConvergenceMethod bits
  bool ended = false;    // its end report came
  int count = 0;
  SearchCount stride = 1;        // every stride-th improvement is kept
  SearchCount improvements = 0;  // improvements seen, kept or not
  bool hasValue = false;         // a finite value was reported
  ConvergencePoint last;
  std::array<ConvergencePoint, kConvergencePoints> points{};
};

class ConvergenceRecord {
 public:
  ConvergenceRecord() = default;

  // Forgets everything: a new search, or a new problem.
  void Clear();
  // One report of the search (ShowReport's and ShowIdleReport's): a
  // descent's start opens its course, progress extends it, its end closes
  // it and decides whether it is kept.
  void Note(const SearchReport& report, const RunState& state);

  // Descents kept, in start-number order.
  int Descents() const { return kept_; }
  const ConvergenceLine& Descent(int i) const { return (*slots_)[static_cast<std::size_t>(i)]; }
  // Descents started since the last Clear, kept or not.
  int DescentsSeen() const { return seen_; }
  bool Empty() const { return seen_ == 0; }

 private:
  ConvergenceLine& Current() { return (*slots_)[static_cast<std::size_t>(current_)]; }
  void Start(const SearchReport& report, const RunState& state);
  void Extend(const SearchReport& report, const RunState& state);
  void Close();

  // kConvergenceLines kept ones and one more for the descent under way while
  // the record is full.
  std::unique_ptr<std::array<ConvergenceLine, kConvergenceLines + 1>> slots_;
  int kept_ = 0;
  int current_ = -1;  // slot of the descent under way, -1 between descents
  int seen_ = 0;
};

}  // namespace search
