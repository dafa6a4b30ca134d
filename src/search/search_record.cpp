/*
 * Builds the summary of a search from its reports. Begin must come first, as Note does nothing
 * until then. The closing report of each descent adds to the totals and overwrites end_, which
 * thus tells of the latest descent; a new minimum with a defined value also goes through Keep into
 * the sorted table.
 */
#include "search/search_record.h"

namespace search {

void SearchRecord::Begin(int n, const Real* before, bool global, int firstStart, int lastStart) {
  Clear();
  present_ = true;
  n_ = n;
  CopyPoint(before_.data(), before, n);
  startedGlobal_ = global;
  firstStart_ = firstStart;
  lastStart_ = lastStart;
}

// The ten lowest, in order: a value not below the tenth is not kept, an
// equal one goes after those it equals.
void SearchRecord::Keep(const SearchReport& report, bool global) {
  // With 1, 3, 3, 5 kept, a new 3 passes the 5 and stops at index 3, behind its equals.
  int at = count_;
  while (at > 0 && report.objectiveValue < minima_[at - 1].value) --at;
  if (at >= kKnownCapacity) return;
  // In a full table the last slot is overwritten, which drops the greatest value. The shift runs
  // downwards so that each entry is copied before it is replaced.
  const int last = count_ < kKnownCapacity ? count_ : kKnownCapacity - 1;
  for (int i = last; i > at; --i) minima_[i] = minima_[i - 1];
  KeptMinimum& m = minima_[at];
  m.value = report.objectiveValue;
  CopyPoint(m.point.data(), report.point, report.n);
  m.startNumber = report.startNumber;
  m.evalCount = report.evalCount;
  m.global = global;
  if (count_ < kKnownCapacity) ++count_;
}

void SearchRecord::Note(const SearchReport& report, const RunState& state) {
  if (!present_) return;
  switch (report.event) {
    case SearchEvent::kDescentStart:
    case SearchEvent::kProgress: break;
    case SearchEvent::kNewMinimum:
    case SearchEvent::kKnownMinimum: {
      ++descents_;
      totalEvals_ += report.evalCount;
      totalIterations_ += report.iterCount;
      const bool known = report.event == SearchEvent::kKnownMinimum;
      // A descent ended by the user also arrives as kNewMinimum, so the state is asked first. Its
      // best value is still kept below when it is defined.
      end_ = state.searchState == SearchState::kEndRequested ? SearchEnd::kEndedByUser
             : known                                         ? SearchEnd::kKnownMinimum
                                                             : SearchEnd::kConverged;
      // A descent ended where the function is undefined found no minimum.
      if (!known && IsDefinedValue(report.objectiveValue)) Keep(report, state.globalSearch);
      break;
    }
    case SearchEvent::kSearchEnd: ended_ = true; break;
  }
}

}  // namespace search
