#include "search/convergence.h"

#include <algorithm>

namespace search {
namespace {

// A descent with a lower final value is the better one; one that never
// had a finite value is worse than any that had.
bool Better(const ConvergenceLine& a, const ConvergenceLine& b) {
  if (!a.hasValue) return false;
  if (!b.hasValue) return true;
  return a.last.best < b.last.best;
}

// Every other kept point goes, and from now on only every 2*stride-th
// improvement is kept: the points that stay are those that rule would
// have kept from the start.
void Thin(ConvergenceLine& d) {
  int k = 0;
  for (int i = 0; i < d.count; i += 2)
    d.points[static_cast<std::size_t>(k++)] = d.points[static_cast<std::size_t>(i)];
  d.count = k;
  d.stride *= 2;
}

}  // namespace

void ConvergenceRecord::Clear() {
  kept_ = 0;
  current_ = -1;
  seen_ = 0;
}

void ConvergenceRecord::Note(const SearchReport& report, const RunState& state) {
  switch (report.event) {
    case SearchEvent::kDescentStart: Start(report, state); break;
    case SearchEvent::kProgress:
      if (current_ >= 0) Extend(report, state);
      break;
    case SearchEvent::kNewMinimum:
    case SearchEvent::kKnownMinimum:
      if (current_ < 0) break;
      Extend(report, state);
      Close();
      break;
    case SearchEvent::kSearchEnd:
      if (current_ >= 0) Close();
      break;
  }
}

void ConvergenceRecord::Start(const SearchReport& report, const RunState& state) {
  if (current_ >= 0) Close();
  // Taken at the first descent: most sessions search nothing, and the
  // lines are some 70 KB.
  if (!slots_) slots_ = std::make_unique<std::array<ConvergenceLine, kConvergenceLines + 1>>();
  ++seen_;
  current_ = kept_ < kConvergenceLines ? kept_ : kConvergenceLines;
  ConvergenceLine& d = Current();
  d = ConvergenceLine{};
  d.startNumber = report.startNumber;
  d.methods = state.globalSearch ? kConvergenceGlobal : kConvergenceLocal;
}

void ConvergenceRecord::Extend(const SearchReport& report, const RunState& state) {
  ConvergenceLine& d = Current();
  d.methods |= state.globalSearch ? kConvergenceGlobal : kConvergenceLocal;
  const Real v = report.objectiveValue;
  // A failed evaluation's value is no point of a line: it would stretch the
  // value axis over nothing the user can read.
  if (!IsDefinedValue(v)) return;
  if (d.hasValue && !(v < d.last.best)) {
    d.last.evalCount = report.evalCount;
    return;
  }
  d.hasValue = true;
  d.last = {report.evalCount, v};
  const SearchCount m = d.improvements++;
  if (m % d.stride != 0) return;
  if (d.count == kConvergencePoints) Thin(d);
  if (m % d.stride == 0) d.points[static_cast<std::size_t>(d.count++)] = d.last;
}

void ConvergenceRecord::Close() {
  ConvergenceLine& d = Current();
  d.ended = true;
  auto& slots = *slots_;
  if (current_ < kConvergenceLines) {
    ++kept_;
  } else {
    // Full: the new descent takes the place of the worst kept one when it
    // is better, and goes last, which keeps the start-number order.
    auto worst = slots.begin();
    for (auto it = slots.begin(); it != slots.begin() + kept_; ++it)
      if (!Better(*it, *worst)) worst = it;
    if (Better(d, *worst)) {
      *worst = d;
      std::rotate(worst, worst + 1, slots.begin() + kept_);
    }
  }
  current_ = -1;
}

}  // namespace search
