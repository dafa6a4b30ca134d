#include "search/search_record.h"

namespace search {

void DescentCourse::Add(std::int32_t evalCount, Real v) {
  if (count > 0 && ++skipped < stride) {
    // Not kept, but the newest point stands for it until the next is kept.
    evals[count - 1] = evalCount;
    value[count - 1] = v;
    return;
  }
  skipped = 0;
  if (count == kCoursePoints) {
    int to = 1;
    for (int from = 2; from < count; from += 2) {
      evals[to] = evals[from];
      value[to] = value[from];
      ++to;
    }
    evals[to] = evals[count - 1];
    value[to] = value[count - 1];
    count = to + 1;
    stride *= 2;
  }
  evals[count] = evalCount;
  value[count] = v;
  ++count;
}

void SearchRecord::Begin(int n, const Real* before, bool global, int firstStart, int lastStart) {
  Clear();
  present_ = true;
  n_ = n;
  CopyPoint(before_.data(), before, n);
  startedGlobal_ = global;
  firstStart_ = firstStart;
  lastStart_ = lastStart;
}

const DescentCourse& SearchRecord::Course(int i) const {
  const int oldest = courseCount_ < kCourses ? 0 : courseNext_;
  return courses_[(oldest + i) % kCourses];
}

// The ten lowest, in order: a value not below the tenth is not kept, an
// equal one goes after those it equals.
void SearchRecord::Keep(const SearchReport& report, bool global) {
  int at = count_;
  while (at > 0 && report.objectiveValue < minima_[at - 1].value) --at;
  if (at >= kKnownCapacity) return;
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
  DescentCourse& course = courses_[(courseNext_ + kCourses - 1) % kCourses];
  switch (report.event) {
    case SearchEvent::kDescentStart:
      courses_[courseNext_] = DescentCourse{};
      courses_[courseNext_].startNumber = report.startNumber;
      courses_[courseNext_].global = state.globalSearch;
      courseNext_ = (courseNext_ + 1) % kCourses;
      if (courseCount_ < kCourses) ++courseCount_;
      break;
    case SearchEvent::kProgress:
      if (courseCount_ > 0) course.Add(report.evalCount, report.objectiveValue);
      break;
    case SearchEvent::kNewMinimum:
    case SearchEvent::kKnownMinimum: {
      if (courseCount_ > 0) {
        course.Add(report.evalCount, report.objectiveValue);
        course.global = state.globalSearch;
      }
      ++descents_;
      totalEvals_ += report.evalCount;
      totalIterations_ += report.iterCount;
      const bool known = report.event == SearchEvent::kKnownMinimum;
      end_ = state.searchState == SearchState::kEndRequested ? SearchEnd::kEndedByUser
             : known                                         ? SearchEnd::kKnownMinimum
                                                             : SearchEnd::kConverged;
      if (!known) Keep(report, state.globalSearch);
      break;
    }
    case SearchEvent::kSearchEnd: ended_ = true; break;
  }
}

}  // namespace search
