#pragma once
// What a search leaves for the user once it is over: the ten lowest minima
// with their points, start numbers, evaluation counts and methods, the
// argument values before the search and how it ended. The course of its
// descents, for the convergence chart, is convergence.h's record.
//
// It is fed by the reports alone (SearchContext::record, ReportEvent), so
// the evaluation path does not know it, and it lives outside the accounted
// heap (a plain member of whoever runs searches): no free-memory figure
// changes because of it. Its size is fixed; nothing here allocates.
#include <array>
#include <cstdint>

#include "search/search_state.h"

namespace search {

// One descent's result.
struct KeptMinimum {
  Real value = 0;
  Point point{};
  int startNumber = 0;
  SearchCount evalCount = 0;   // counted evaluations of its descent
  bool global = true;          // the method the descent ended with
};

// How the search ended, from its last descent.
enum class SearchEnd : std::uint8_t {
  kConverged,     // the last descent converged
  kKnownMinimum,  // the last descent reached a minimum found before
  kEndedByUser,   // End of search (or memory ran out)
};

class SearchRecord {
 public:
  // Forgets everything: no search since then.
  void Clear() { *this = SearchRecord{}; }
  // A search starts over n arguments from `before` (the argument cells'
  // values) with the given method; the previous search is forgotten.
  void Begin(int n, const Real* before, bool global, int firstStart, int lastStart);
  // Every report of the search, after the trace record.
  void Note(const SearchReport& report, const RunState& state);

  bool Present() const { return present_; }
  int ArgCount() const { return n_; }
  const Point& Before() const { return before_; }
  // The kept minima, lowest first (the first of equal values first).
  int Count() const { return count_; }
  const KeptMinimum& Minimum(int i) const { return minima_[i]; }
  SearchEnd End() const { return end_; }
  bool Ended() const { return ended_; }
  bool StartedGlobal() const { return startedGlobal_; }
  int FirstStart() const { return firstStart_; }
  int LastStart() const { return lastStart_; }
  // Over all descents: counted evaluations, iterations, descents run.
  std::int64_t TotalEvals() const { return totalEvals_; }
  std::int64_t TotalIterations() const { return totalIterations_; }
  int Descents() const { return descents_; }

 private:
  void Keep(const SearchReport& report, bool global);

  bool present_ = false;
  bool ended_ = false;
  int n_ = 0;
  Point before_{};
  bool startedGlobal_ = true;
  int firstStart_ = 0, lastStart_ = 0;
  int count_ = 0;
  std::array<KeptMinimum, kKnownCapacity> minima_{};
  SearchEnd end_ = SearchEnd::kConverged;
  std::int64_t totalEvals_ = 0;
  std::int64_t totalIterations_ = 0;
  int descents_ = 0;
};

}  // namespace search
