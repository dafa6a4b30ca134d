// The search core against a second, deliberately plain transcription of the
// methods: 1-based arrays, every step written out in its stated order, no
// caching or fused sums. Both run the same problems on the same functions;
// every evaluated point, in order, and every report must agree to the last
// bit. A difference of order anywhere in a descent shows as the first point
// where the two part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/cp866.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "search/search_driver.h"
#include "search/trace.h"
#include "search_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using search::Real;
using search_test::Fixture;

// Arrays below hold kN + 1 elements because index 0 stays unused; a case may therefore have at
// most 25 arguments.
constexpr int kN = 25;

// The same bits, not only the same value: a zero's sign (1/x tells them
// apart) and a not-a-number count.
bool SameBits(Real x, Real y) { return std::memcmp(&x, &y, platform::Variant::kValueSize) == 0; }

// Sizes are compared first, as the loop indexes both vectors by the length of x.
bool SameBits(const std::vector<Real>& x, const std::vector<Real>& y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!SameBits(x[i], y[i])) return false;
  return true;
}

// One report in a form both sides can be brought to. Value and point are compared by bits, so 0
// and -0 count as different.
struct Report {
  int event;
  std::int64_t evals, lastImprove, iters;
  int g, start;
  Real value;
  std::vector<Real> point;
  bool operator==(const Report& o) const {
    return event == o.event && evals == o.evals && lastImprove == o.lastImprove &&
           iters == o.iters && g == o.g && start == o.start && SameBits(value, o.value) &&
           SameBits(point, o.point);
  }
};

// At report number `at` (from 0), act as the run-time menu would: 3 global,
// 4 local, 6 end of search.
struct MenuAction {
  // Counts all reports of the run, across starts, not those of one start.
  std::size_t at;
  int item;
};

// Fill in the public inputs, call Run once, then read points, reports and trace, which Run appends
// to and never clears. Trial points travel through x and their values through F; Evaluate alone
// keeps bestV and best. The member state steers every loop: 0 running, 2 end requested, 3 new
// minimum, 4 known minimum. Events are 1 start, 2 progress, 3 and 4 result, 5 end of search.
class Plain {
 public:
  std::function<Real(const Real*, int)> f;
  std::vector<std::vector<Real>> points;
  std::vector<Report> reports;
  std::vector<MenuAction> actions;
  int traceMode = 0;   // 0 none, 1 results, 2 steps
  std::string trace;   // UTF-8, LF line ends

  int n = 0;
  Real a[kN + 1]{}, b[kN + 1]{}, x0[kN + 1]{}, h[kN + 1]{};
  int k[kN + 1]{};
  bool global = true;
  Real nmAcc = 0;
  int firstStart = 0, lastStart = 0;

  void Run() {
    L = 0;
    for (int i = 1; i <= n; ++i) L += k[i];
    // The grid has 2^k values with both bounds among them, hence 2^k - 1 steps. With a = 0, b = 3
    // and k = 2 the step is 1 and the values are 0, 1, 2, 3.
    for (int i = 1; i <= n; ++i) h[i] = (b[i] - a[i]) / static_cast<Real>((1L << k[i]) - 1);
    // L2 is the smallest power of two not below L: 20 bits give 32. Flip halves its window width
    // down to 1, so widths have to be powers of two.
    L2 = 1;
    while (L2 < L) L2 *= 2;
    // Cleared once per run, not per start, so that a later descent can recognise the minimum of an
    // earlier one.
    knownCount = 0;
    state = 0;
    for (startNumber = firstStart;; ++startNumber) {
      for (int i = 1; i <= n; ++i) x[i] = x0[i];
      Encode();
      // The start number is read as digits in base 2 * L2 - 1, lowest first, and each nonzero
      // digit flips one pattern over the whole bit string. With L2 = 32 the base is 63, so start
      // 64 applies pattern 1 twice and lands back on the start point.
      for (int t = startNumber; t > 0; t /= (2 * L2 - 1)) {
        const int d = t % (2 * L2 - 1);
        if (d != 0) Flip(d, L2, 1);
      }
      G = 0;
      // A local search at start 0 keeps the given point exactly, even off the grid. In the other
      // cases the point is rebuilt from its bits and so lands on the grid.
      if (startNumber != 0 || global) Decode(1, n, 1);
      evals = lastImprove = iters = 0;
      F = 0;
      // The start is announced before the first evaluation, so its report carries the value 0. The
      // Compute that follows adds a point but leaves evals at 0.
      Event(1);
      Compute();
      Event(2);
      bestV = F;
      Copy(best, x);
      G = L2 / 2;
      phase = 1;
      prevG = 0;
      // The menu may already have ended the search in the report just made, in which case no
      // iteration runs. The method is chosen anew on each pass, so a switch during a global
      // iteration applies to the next one.
      while (state == 0) {
        ++iters;
        iterStartV = bestV;
        Copy(iterStart, best);
        F = bestV;
        Copy(x, best);
        if (global)
          Iteration();
        else
          Local();
      }
      // Trials leave x and F at the last point tried, so the best is put back before the result is
      // reported. Only a new minimum is remembered; a known one is in the list already.
      F = bestV;
      Copy(x, best);
      if (state == 3) Remember();
      Compute();
      Event(state == 4 ? 4 : 3);
      // Event may have changed state through the menu, so it is read again here: an end requested
      // earlier can be withdrawn at the result report, and the next start then goes ahead.
      if (state == 2 || startNumber == lastStart) {
        Compute();
        Event(5);
      }
      if (state == 3 || state == 4) state = 0;
      if (state == 2 || startNumber + 1 > lastStart) break;
    }
  }

 private:
  int L = 0, L2 = 0;
  Real x[kN + 1]{}, best[kN + 1]{}, iterStart[kN + 1]{}, saved[kN + 1]{};
  // One bit string for all arguments, counted from 1, with the k[i] bits of each argument side by
  // side. savedBits holds the pattern Window returns to after each trial.
  int bits[1501]{}, savedBits[1501]{};
  Real F = 0, bestV = 0, iterStartV = 0;
  std::int64_t evals = 0, lastImprove = 0, iters = 0;
  int state = 0, knownCount = 0, startNumber = 0;
  Real known[11]{};
  int G = 0, phase = 1, prevG = 0;
  // Up to five candidate points with their values, gathered by Store and combined by Combinations.
  int q = 0;
  Real sv[6]{}, sp[6][kN + 1]{};
  // The simplex being worked on: up to five candidates plus the iteration's starting point, hence
  // six rows.
  int m = 0;
  Real tv[7]{}, tp[7][kN + 1]{};

  void Copy(Real* to, const Real* from) {
    for (int i = 1; i <= n; ++i) to[i] = from[i];
  }
  void Compute() {
    points.emplace_back(x + 1, x + 1 + n);
    F = f(x + 1, n);
  }
  // Counts the trial and takes it as best only if strictly lower. Ties keep the earlier point, and
  // a not-a-number is never taken, as the comparison is false.
  void Evaluate() {
    ++evals;
    Compute();
    if (F < bestV) {
      lastImprove = evals;
      bestV = F;
      Copy(best, x);
    }
  }
  // Exact equality is meant here: a descent counts as repeated only if it reaches the very value
  // of an earlier one.
  void CheckKnown() {
    for (int e = 1; e <= knownCount; ++e)
      if (known[e] == bestV) state = 4;
  }
  // Holds the ten lowest minima. Once full, the highest entry gives way, and only to a lower
  // value.
  void Remember() {
    if (knownCount < 10) {
      known[++knownCount] = bestV;
      return;
    }
    int g = 1;
    for (int e = 2; e <= knownCount; ++e)
      if (known[e] > known[g]) g = e;
    if (known[g] > bestV) known[g] = bestV;
  }
  static std::string Int(long long v, int w = 0) {
    std::string t = std::to_string(v);
    if (static_cast<int>(t.size()) < w) t.insert(0, w - t.size(), ' ');
    return t;
  }
  // w - 9 digits after the point and four exponent digits; with 6-byte
  // reals w - 7 and two.
  static std::string Sci(Real v, int w) {
    constexpr bool six = std::is_same_v<platform::Variant, platform::SixByteTraits>;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", w - (six ? 7 : 9), platform::Wide(v));
    std::string t = buf;
    const std::size_t e = t.find('e');
    std::string mant = t.substr(0, e);
    // The sign is removed and set again from v < 0, so a negative zero prints with a blank like a
    // positive one.
    if (mant[0] == '-') mant.erase(0, 1);
    const int ex = std::atoi(t.c_str() + e + 1);
    char exp[16];
    // The exponent is rebuilt because printf does not pad it to a fixed width. With four digits
    // and w = 15, 0.5 becomes a blank followed by 5.000000E-0001, 15 characters in all.
    std::snprintf(exp, sizeof exp, "%c%0*d", ex < 0 ? '-' : '+', six ? 2 : 4, ex < 0 ? -ex : ex);
    return std::string(v < 0 ? "-" : " ") + mant + "E" + exp;
  }
  void Line(const std::string& t) { trace += t + "\n"; }
  void Step(int g) {
    Line("");
    if (global) {
      Line(MessageUtf8(Msg::kTraceGlobality) + Int(g));
      Line(MessageUtf8(Msg::kTraceEvalTitle));
      Line(MessageUtf8(Msg::kTraceEvalTotal) + Int(evals) + MessageUtf8(Msg::kTraceEvalLast) +
           Int(lastImprove));
    } else {
      Line(MessageUtf8(Msg::kTraceLocalEvals) + Int(evals));
    }
    Line(MessageUtf8(Msg::kTraceValue) + Sci(F, 15) + MessageUtf8(Msg::kTraceVariables));
    std::string t;
    for (int i = 1; i <= n; ++i) {
      t += Sci(x[i], 15) + " ";
      // Four values to a line; the last line may be shorter.
      if (i % 4 == 0 || i == n) Line(t), t.clear();
    }
  }
  void TraceEvent(int e) {
    if (traceMode == 0) return;
    if (e == 1) {
      Line("");
      Line("");
      if (global) {
        Line(MessageUtf8(Msg::kTraceGlobalTitle));
        Line(MessageUtf8(Msg::kTraceGlobalStart) + Int(startNumber));
        Line(MessageUtf8(Msg::kTraceGlobalData));
        Line(MessageUtf8(Msg::kTraceArgCount) + Int(n));
        Line(MessageUtf8(Msg::kTraceGlobalColumns1));
        Line(MessageUtf8(Msg::kTraceGlobalColumns2));
        for (int i = 1; i <= n; ++i)
          Line(" " + Int(i, 6) + ") " + Sci(a[i], 15) + " " + Sci(x[i], 15) + " " + Sci(b[i], 15) +
               " " + Int(k[i], 5));
      } else {
        Line(MessageUtf8(Msg::kTraceLocalTitle));
        Line(MessageUtf8(Msg::kTraceLocalStart));
        Line(MessageUtf8(Msg::kTraceArgCount) + Int(n));
        Line(MessageUtf8(Msg::kTraceLocalColumns1));
        Line(MessageUtf8(Msg::kTraceLocalColumns2));
        for (int i = 1; i <= n; ++i)
          Line(" " + Int(i, 6) + ") " + Sci(x[i], 15) + " " + Sci(h[i] * nmAcc, 15));
      }
    } else if (e == 2) {
      // Progress is written only in mode 2, while starts, results and the end appear in mode 1 as
      // well.
      if (traceMode == 2) Step(G);
    } else if (e == 3 || e == 4) {
      Line("");
      Line(std::string(global ? MessageUtf8(Msg::kTraceGlobalResult)
                              : MessageUtf8(Msg::kTraceLocalResult)) +
           (e == 3 ? MessageUtf8(Msg::kTraceNewMinimum) : MessageUtf8(Msg::kTraceKnownMinimum)));
      Step(G);
    } else {
      Line("");
      Line(MessageUtf8(Msg::kTraceSearchEnd));
    }
  }
  void Event(int e) {
    // Trace first, then report, then menu. The trace must show the method in force before the menu
    // changes it, and Menu finds its action by the index of the report just added.
    TraceEvent(e);
    reports.push_back({e, evals, lastImprove, iters, e == 5 ? 0 : G, e == 5 ? 0 : startNumber, F,
                       std::vector<Real>(x + 1, x + 1 + n)});
    Menu();
  }
  // A local descent's look for the user after 1000 evaluations without a
  // report: a progress report of the best so far, with no trace record.
  void Idle() {
    reports.push_back({2, evals, lastImprove, iters, G, startNumber, bestV,
                       std::vector<Real>(best + 1, best + 1 + n)});
    Menu();
  }
  void Menu() {
    // Items 3 and 4 also set state back to 0, which withdraws an earlier request to end. A local
    // descent does not look at global while it runs, so a switch made there waits until it is
    // over.
    for (const MenuAction& act : actions) {
      if (act.at != reports.size() - 1) continue;
      if (act.item == 3) state = 0, global = true;
      if (act.item == 4) state = 0, global = false;
      if (act.item == 6) state = 2;
    }
  }

  // ---- grid ----
  void SnapOne(int i) {
    // Rounds down to a grid value by halving an interval of 2^k steps. With a = 0, b = 3, k = 2
    // the interval is 4: for x = 2.7 the half 2 is taken, then 3 is too high, leaving 2. Values
    // below a become a, values above b the top grid value.
    if (k[i] <= 0) return;
    Real c = a[i];
    Real d = b[i] + h[i] - a[i];
    for (int r = 0; r < k[i]; ++r) {
      d = d * 0.5L;
      if (x[i] >= c + d) c = c + d;
    }
    x[i] = c;
  }
  void Snap() {
    for (int i = 1; i <= n; ++i) SnapOne(i);
  }
  // Turns x into bits by the same halving as SnapOne, but stores whether each binary digit differs
  // from the one before it (a Gray code). Grid index 2 has digits 1, 0 and bits 1, 1; index 1 has
  // bits 0, 1. Neighbouring values therefore differ in a single bit, also across the middle of the
  // range.
  void Encode() {
    int p = 0;
    for (int i = 1; i <= n; ++i) {
      if (k[i] <= 0) continue;
      Real c = a[i];
      Real d = b[i] + h[i] - a[i];
      int prev = 0;
      for (int r = 0; r < k[i]; ++r) {
        ++p;
        d = d * 0.5L;
        const int digit = x[i] >= c + d ? 1 : 0;
        if (digit) c = c + d;
        bits[p] = digit != prev ? 1 : 0;
        prev = digit;
      }
    }
  }
  // The inverse of Encode for arguments i1 to i2, where p must be the first bit of i1. Other
  // arguments in x keep their values, which lets Window vary a few at a time. The additions follow
  // the order in SnapOne, so both give the same bits.
  void Decode(int i1, int i2, int p) {
    for (int i = i1; i <= i2; ++i) {
      if (k[i] <= 0) continue;
      Real c = a[i];
      Real d = b[i] + h[i] - a[i];
      int prev = 0;
      for (int r = 0; r < k[i]; ++r) {
        d = d * 0.5L;
        if (bits[p] == prev) {
          prev = 0;
        } else {
          prev = 1;
          c = c + d;
        }
        ++p;
      }
      x[i] = c;
    }
  }
  // Flips pattern d, from 1 to 2c - 1, in the c bits from p on, cut off at L. Each binary digit of
  // d adds one regular pattern: for c = 4, 4 flips all bits, 2 the second and fourth, 1 the third
  // and fourth. So d = 6 leaves the first and third flipped. Applying the same d twice restores
  // the bits.
  void Flip(int d, int c, int p) {
    const int e = std::min(p + c - 1, L);
    int w = c, fl = 1, g = 1;
    do {
      if (d >= w) {
        for (int qq = p + fl / 2; qq <= e; qq += (fl == 1 ? 2 * g - 1 : 2 * g))
          for (int bit = qq; bit <= std::min(qq + g - 1, e); ++bit) bits[bit] = 1 - bits[bit];
        d -= w;
      }
      w /= 2;
      if (fl >= 2) g *= 2;
      fl *= 2;
    } while (w != 0);
  }

  // ---- global ----
  bool Improved() const { return bestV < iterStartV; }

  // One pass of the global method: window flips, simplexes over their winners, extrapolation, then
  // steps along single arguments and a smoothing trial where the conditions allow. The end of the
  // pass chooses the next window width G. Run must have set x to best and iterStart beforehand.
  void Iteration() {
    Window(G);
    CheckKnown();
    if (state == 0) {
      Combinations(q);
      CheckKnown();
    }
    // The value to beat for the first pass along the arguments; the second pass runs only if the
    // first went below it.
    Real f3 = bestV;
    if (state == 0) {
      Extrapolate();
      CheckKnown();
      f3 = bestV;
    }
    bool refine = false;
    if (Improved() && state == 0) refine = SmallMove();
    if (G == 8 && !Improved() && phase == 2 && state == 0) refine = true;
    if (refine) {
      F = bestV;
      Copy(x, best);
      Coordinate(2, false);
      if (state == 0 && bestV < f3) Coordinate(4, true);
    }
    if (iters > 1 && G <= 8 && state == 0) {
      x[1] = best[1];
      x[n] = best[n];
      // Each inner argument becomes the mean of itself and its two neighbours. The means read
      // best, not x, so values already smoothed do not enter the next one.
      for (int i = 2; i <= n - 1; ++i) x[i] = (best[i - 1] + best[i] + best[i + 1]) / 3;
      Snap();
      Evaluate();
    }
    // The descent is over when phase 2 has reached a window at least as wide as the whole bit
    // string without any gain.
    if (state == 0 && phase == 2 && G >= L && !Improved()) state = 3;
    if (state != 0) return;
    const int casePhase = phase;
    const bool caseImproved = Improved();
    const int caseG = G;
    F = bestV;
    Copy(x, best);
    Compute();
    // Reported before G changes, so the report shows the width this pass used.
    Event(2);
    if (casePhase == 2 && !caseImproved) {
      G = caseG;
      // Widths double after a failure but skip the one that was in use before the return to 2. For
      // L = 20, a gain at 16 sets prevG = 16 and G = 2; failures then lead through 4 and 8
      // straight to 32, and a failure there ends the descent.
      do G *= 2;
      while (G == prevG);
    } else if (casePhase == 2 && caseG == 2) {
      G = 4, phase = 1, prevG = 2;
    } else if (casePhase == 2) {
      prevG = caseG, G = 2;
    } else if (!caseImproved && caseG == 4) {
      G = 2, phase = 2, prevG = 4;
    } else if (!caseImproved) {
      prevG = caseG, G = 2, phase = 2;
    } else {
      prevG = caseG;
      G = 2 * caseG;
      // A gain in phase 1 widens the window until it would cover all bits; phase 2 then starts
      // again from width 2.
      if (G >= L) G = 2, phase = 2;
    }
  }

  // Keeps the five lowest values with the current x. The caller must therefore still have the
  // point that belongs to value in x.
  void Store(Real value) {
    if (q < 5) {
      ++q;
      sv[q] = value;
      Copy(sp[q], x);
      return;
    }
    int g = 1;
    for (int e = 2; e <= 5; ++e)
      if (sv[e] > sv[g]) g = e;
    if (sv[g] > value) {
      sv[g] = value;
      Copy(sp[g], x);
    }
  }

  // Walks over the bit string in windows of g bits and tries all 2c - 1 flip patterns in each. A
  // window that lowers the best value becomes the base for those after it, and the winner of each
  // window goes to Store, even one worse than the best.
  void Window(int g) {
    Encode();
    for (int p = 1; p <= L; ++p) savedBits[p] = bits[p];
    int pos = 1;
    q = 0;
    int v = 0, s = 0, first = 1;
    do {
      const Real fStart = bestV;
      // Narrows the last window while half of it still holds the remaining bits. With L = 20 and g
      // = 16, the second window has 4 bits left and shrinks from 16 to 4.
      int c = g;
      while (c > 2 && L - pos + 1 <= c / 2) c /= 2;
      // Finds argument v, which holds bit pos, and its first bit; j below becomes the last
      // argument the window touches. Whole arguments are decoded, even if the window covers only
      // part of their bits.
      while (s < pos) {
        first = s + 1;
        ++v;
        s += k[v];
      }
      int last = s, j = v;
      while (j < n && pos + c - 1 > last) {
        ++j;
        last += k[j];
      }
      Real fw = 0;
      int dBest = 0;
      for (int d = 1; d <= 2 * c - 1; ++d) {
        Flip(d, c, pos);
        Decode(v, j, first);
        // Undoes the flip, so each pattern starts from the same base instead of piling up on the
        // last one.
        for (int p = first; p <= last; ++p) bits[p] = savedBits[p];
        Evaluate();
        if (state != 0) return;
        // Tracks the best of this window alone, which may be above bestV. On a tie the lower
        // pattern number stays.
        if (d == 1 || F < fw) fw = F, dBest = d;
      }
      Flip(dBest, c, pos);
      Decode(v, j, first);
      // At this point x holds the window's winner, rebuilt for Store. The Decode after Store
      // returns x to the base, which is the winner itself if it lowered the best value.
      if (bestV < fStart)
        for (int p = first; p <= last; ++p) savedBits[p] = bits[p];
      else
        for (int p = first; p <= last; ++p) bits[p] = savedBits[p];
      Store(fw);
      Decode(v, j, first);
      pos += g;
    } while (pos <= L);
  }

  // Runs a small simplex over each subset of two or more candidates. Set bits of j pick the
  // members and powers of two, being single candidates, are skipped: for count = 3, j takes 3, 5,
  // 6 and 7. With fewer than two candidates nothing runs.
  void Combinations(int count) {
    const int all = (1 << count) - 1;
    int next = 4;
    for (int j = 3; j <= all; ++j) {
      if (j == next) {
        next *= 2;
        continue;
      }
      m = 0;
      for (int e = 1; e <= count; ++e)
        if (j & (1 << (e - 1))) {
          ++m;
          // Copied, because SimplexStep reorders and overwrites its table while the candidates are
          // needed for further subsets.
          Copy(tp[m], sp[e]);
          tv[m] = sv[e];
        }
      ++m;
      Copy(tp[m], iterStart);
      tv[m] = iterStartV;
      // At most five steps, and none after a step that fails to lower the best value.
      for (int step = 1; step <= 5; ++step) {
        const bool better = SimplexStep();
        if (state != 0) return;
        if (!better) break;
      }
    }
  }

  // Selection sort, lowest value first. Ties pick the earlier row, and since tied rows decide
  // which vertex is replaced, another sorting method could change the points that follow.
  void SortTable() {
    for (int i = 1; i <= m - 1; ++i) {
      int least = i;
      for (int j = i + 1; j <= m; ++j)
        if (tv[j] < tv[least]) least = j;
      std::swap(tv[i], tv[least]);
      for (int c = 1; c <= n; ++c) std::swap(tp[i][c], tp[least][c]);
    }
  }

  // Goes from the worst row through c: t = 1 is c itself and t = 2 its mirror point. With the
  // worst at 0 and c at 4, t = 2 gives 8, t = 3 gives 12 and t = 1.5 gives 6. The result is held
  // to the bounds and the grid before it is evaluated.
  void Move(const Real* c, Real t) {
    for (int i = 1; i <= n; ++i) {
      x[i] = tp[m][i] + t * (c[i] - tp[m][i]);
      if (x[i] < a[i]) x[i] = a[i];
      if (x[i] > b[i]) x[i] = b[i];
    }
    Snap();
    Evaluate();
  }

  void SetWorst(const Real* p, Real value) {
    Copy(tp[m], p);
    tv[m] = value;
  }

  // Replaces the worst vertex if a better one is found and returns whether the overall best fell.
  // The centroid c leaves out the worst row, which SortTable has just moved to place m.
  bool SimplexStep() {
    const Real fEntry = bestV;
    SortTable();
    Real c[kN + 1];
    for (int i = 1; i <= n; ++i) {
      Real sum = 0;
      for (int v = 1; v <= m - 1; ++v) sum += tp[v][i];
      c[i] = sum / (m - 1);
    }
    Move(c, 2);
    if (state != 0) return bestV < fEntry;
    const Real fs = F;
    // The next Move overwrites x and F, so the mirrored point and its value are kept for the case
    // that it wins.
    Copy(saved, x);
    if (fs < tv[1]) {
      Move(c, 3);
      if (state != 0) return bestV < fEntry;
      if (F < fs)
        SetWorst(x, F);
      else
        SetWorst(saved, fs);
    } else if (fs <= tv[m - 1]) {
      SetWorst(saved, fs);
    } else {
      // This may change row m, and Move starts from that row. In the example above, if 8 has
      // replaced 0, t = 1.5 gives 8 + 1.5 * (4 - 8) = 2, on the other side of c.
      if (tv[m] >= fs) SetWorst(saved, fs);
      Move(c, 1.5L);
      if (state != 0) return bestV < fEntry;
      if (tv[m] > F) {
        SetWorst(x, F);
      } else {
        Move(c, 0.75L);
        if (state != 0) return bestV < fEntry;
        if (tv[m] > F) SetWorst(x, F);
      }
    }
    return bestV < fEntry;
  }

  // After a gain, repeats the move from the old point to the best one for as long as that helps:
  // from 1 to 3 it tries 5, then 7. Without a gain, x is set to the best window candidate. Either
  // way x is where Coordinate starts when G is 2.
  void Extrapolate() {
    if (Improved()) {
      Copy(saved, iterStart);
      Real fs = 0;
      do {
        for (int i = 1; i <= n; ++i) {
          x[i] = 2 * best[i] - saved[i];
          if (x[i] < a[i]) x[i] = a[i];
          if (x[i] > b[i]) x[i] = b[i];
          saved[i] = best[i];
        }
        fs = bestV;
        Snap();
        Evaluate();
        if (state != 0) return;
      } while (bestV < fs);
    } else {
      m = q;
      for (int e = 1; e <= q; ++e) {
        Copy(tp[e], sp[e]);
        tv[e] = sv[e];
      }
      SortTable();
      if (m > 0) Copy(x, tp[1]);
    }
    if (G == 2) Coordinate(4, false);
  }

  // True if no argument moved more than 16 grid steps in this pass. Arguments of up to 4 bits have
  // at most 16 values and cannot, and h > 0 keeps equal bounds out of the division.
  bool SmallMove() {
    for (int i = 1; i <= n; ++i)
      if (k[i] > 4 && h[i] > 0 && platform::Abs(iterStart[i] - best[i]) / h[i] > 16) return false;
    return true;
  }

  // Tries steps up and down along one argument at a time, skipping those with fewer than least
  // bits. With store set, the lowest value found for each argument is collected and passed on to
  // Combinations in groups.
  void Coordinate(int least, bool store) {
    q = 0;
    for (int i = 1; i <= n; ++i) {
      if (k[i] < least) continue;
      Real base = x[i];
      int rounds = 0;
      Real s = least == 2 ? 6.0L : 16.0L;
      Real recF = 0, recX = 0;
      do {
        ++rounds;
        const Real f0 = bestV;
        // Step sizes are 3 and 1 for least = 2, as 6 halves to 3 and then 1.5 is set to 1. For
        // least = 4 they are 8, 4 and 2, where the loop ends because 2 is below 2.1.
        s = s * 0.5L;
        if (s < 1.6L) s = 1.0L;
        for (int dir = 1; dir <= 2; ++dir) {
          if (dir == 2 && bestV < f0) break;
          // SnapOne rounds down, so the 0.1 makes sure that exactly s steps are taken: 1.1 steps
          // up land on 1, and 0.9 down land on -1, despite rounding errors in x.
          if (dir == 1)
            x[i] = x[i] + (s + 0.1L) * h[i];
          else
            x[i] = x[i] - (s - 0.1L) * h[i];
          SnapOne(i);
          Evaluate();
          if (state != 0) return;
          if (bestV < f0) base = x[i];
          if ((dir == 1 && rounds == 1) || F < recF) recF = F, recX = x[i];
          x[i] = base;
        }
      } while (s >= 2.1L);
      if (store) {
        if (q < 3 || i >= n - 1) {
          Store(recF);
          x[i] = recX;
        }
        // Groups of three, with the last two arguments kept together. If none is skipped, seven
        // arguments give groups of 3 and 4, eight give 3, 3 and 2.
        if (i == n || (q == 3 && i < n - 1)) {
          Combinations(q);
          if (state != 0) return;
          q = 0;
        }
      }
    }
  }

  // ---- local ----
  void Local() {
    // A Nelder-Mead descent on n + 1 vertices, run to its end in a single call. Its points are
    // neither snapped nor clamped. v[1] is the starting point and each other vertex lies one grid
    // step away along one argument.
    std::vector<std::vector<Real>> v(n + 2, std::vector<Real>(n + 1));
    std::vector<Real> fv(n + 2);
    Real running = F;
    std::int64_t lastReport = 1;
    std::int64_t lastFall = evals;
    std::int64_t lastLook = evals;
    for (int j = 1; j <= n + 1; ++j)
      for (int i = 1; i <= n; ++i) v[j][i] = x[i];
    for (int i = 1; i <= n; ++i) h[i] = (b[i] - a[i]) / static_cast<Real>((1L << k[i]) - 1);
    for (int mm = 1; mm <= n; ++mm) v[mm + 1][mm] = x[mm] + h[mm];
    auto evalVertex = [&](int j) {
      for (int i = 1; i <= n; ++i) x[i] = v[j][i];
      Evaluate();
      fv[j] = F;
    };
    int low = 1, high = 1;
    auto rank = [&] {
      low = high = 1;
      // Ties keep the lower vertex number for both low and high.
      for (int j = 2; j <= n + 1; ++j) {
        if (fv[j] < fv[low]) low = j;
        if (fv[j] > fv[high]) high = j;
      }
    };
    for (int j = 1; j <= n + 1; ++j) evalVertex(j);
    rank();
    for (;;) {
      std::vector<Real> c(n + 1);
      for (int i = 1; i <= n; ++i) {
        Real sum = 0;
        for (int j = 1; j <= n + 1; ++j)
          if (j != high) sum += v[j][i];
        c[i] = sum / n;
      }
      auto move = [&](Real t) {
        for (int i = 1; i <= n; ++i) x[i] = c[i] + t * (c[i] - v[high][i]);
      };
      auto replaceHigh = [&](Real value) {
        // Takes the coordinates from x, so x must hold the point that value belongs to.
        for (int i = 1; i <= n; ++i) v[high][i] = x[i];
        fv[high] = value;
      };
      move(1.0L);
      Evaluate();
      const Real fr = F;
      // Class 2 covers all values from the lowest to the highest vertex, ends included; a
      // not-a-number falls there too, as both comparisons are false.
      int cls = 2;
      if (fr < fv[low]) cls = 1;
      if (fr > fv[high]) cls = 3;
      if (cls == 1) {
        move(2.0L);
        Evaluate();
        const Real fe = F;
        if (fe < fr) {
          replaceHigh(fe);
        } else {
          // The expansion overwrote x, so the mirrored point is computed again from the unchanged
          // high vertex, without another evaluation.
          move(1.0L);
          replaceHigh(fr);
        }
      } else if (cls == 2) {
        replaceHigh(fr);
      } else {
        move(0.5L);
        Evaluate();
        const Real fc = F;
        if (fc < fv[high]) {
          replaceHigh(fc);
        } else {
          // Pulls the other vertices halfway towards the lowest. All of them are then evaluated
          // again, the unmoved one included, which counts n + 1 evaluations.
          for (int j = 1; j <= n + 1; ++j)
            if (j != low)
              for (int i = 1; i <= n; ++i) v[j][i] = (v[low][i] + v[j][i]) * 0.5L;
          for (int j = 1; j <= n + 1; ++j) evalVertex(j);
        }
      }
      rank();
      // F and x are set to the lowest vertex before Event, which reports whatever they hold.
      // Reports lie at least 30 evaluations apart, and a value already known ends the descent
      // without one.
      if (fv[low] < running) {
        lastFall = evals;
        running = fv[low];
        F = fv[low];
        for (int i = 1; i <= n; ++i) x[i] = v[low][i];
        CheckKnown();
        if (state != 4 && evals >= lastReport + 30) {
          lastReport = evals;
          lastLook = evals;
          Event(2);
        }
      }
      if (evals - lastFall >= 10000) break;  // stalled: as converged
      if (state == 0 && evals - lastLook >= 1000) {
        lastLook = evals;
        Idle();
      }
      if (state != 0) break;
      bool converged = true;
      for (int i = 1; i <= n && converged; ++i)
        for (int j = 1; j <= n + 1; ++j)
          if (j != low && !(platform::Abs(v[low][i] - v[j][i]) <= h[i] * nmAcc)) converged = false;
      if (converged) break;
    }
    // Convergence and stalling both leave state at 0 and become a new minimum; a known minimum or
    // a requested end is kept.
    if (state == 0) state = 3;
  }
};

struct Case {
  const char* name;
  bool global;
  std::vector<Real> lower, start, upper;
  std::vector<int> bits;
  Real accuracy;
  int firstStart, lastStart;
  std::function<Real(const Real*, int)> function;
  std::vector<MenuAction> actions;
};

Real Rastrigin(const Real* x, int n) {
  Real sum = 10.0L * n;
  for (int i = 0; i < n; ++i) sum += x[i] * x[i] - 10 * platform::Cos(6.28318530717958648L * x[i]);
  return sum;
}

// Few distinct values, so later descents meet minima of earlier ones.
Real Terraces(const Real* x, int n) {
  // Piecewise constant: for i = 1 and x = 1.2, |1.2 - 0.5| * 2 = 1.4 gives 1.
  Real sum = 0;
  for (int i = 0; i < n; ++i) sum += std::floor(platform::Wide(platform::Abs(x[i] - 0.5L * i) * 2));
  return sum;
}

Real Camel(const Real* x, int) {
  const Real a = x[0], b = x[1];
  return (4 - 2.1L * a * a + a * a * a * a / 3) * a * a + a * b + (-4 + 4 * b * b) * b * b;
}

// What the sheet's objective gives where a formula fails to evaluate: +inf
// (the 6-byte real has no infinity: its largest value). The methods only
// compare values, so both transcriptions must walk around such a region.
const Real kFailed = std::numeric_limits<Real>::has_infinity ? std::numeric_limits<Real>::infinity()
                                                              : std::numeric_limits<Real>::max();

// Rosenbrock, undefined left of x1 = -0.5 and inside a disc around (0.5, 0.25).
Real FailsInPlaces(const Real* x, int n) {
  const Real dx = x[0] - 0.5L, dy = x[1] - 0.25L;
  if (x[0] < -0.5L || dx * dx + dy * dy < 0.04L) return kFailed;
  return search_test::Rosenbrock(x, n);
}

// Read as binary so that the CR LF line ends stay visible to Split.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
    lines.push_back(text.substr(start, at - start));
  // A tail without a line end is marked, so a missing last terminator shows up as a difference.
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}

// Runs one case through the search core and then through Plain, with the same menu actions, and
// compares points, reports and trace text in that order.
void RunBoth(const Case& c, int traceMode) {
  char dir[] = "/tmp/kaldimo-reference-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/REF.TRS";
  ASSERT_EQ(search::PrepareTraceFile(path), search::TraceOpenResult::kCreated);
  search::TraceWriter writer(static_cast<search::TraceMode>(traceMode), path);
  Fixture f;
  f.Problem(c.lower, c.start, c.upper, c.bits);
  f.host.function = c.function;
  f.host.keepPoints = true;
  f.state.globalSearch = c.global;
  f.state.nmAccuracy = c.accuracy;
  f.state.firstStart = c.firstStart;
  f.state.lastStart = c.lastStart;
  // Mirrors Plain::Menu; the two must stay in step, or the runs part for reasons outside the
  // methods.
  f.host.onReport = [&c](std::size_t at, const search::SearchReport&, search::RunState& st) {
    for (const MenuAction& act : c.actions) {
      if (act.at != at) continue;
      if (act.item == 3) st.searchState = search::SearchState::kRunning, st.globalSearch = true;
      if (act.item == 4) st.searchState = search::SearchState::kRunning, st.globalSearch = false;
      if (act.item == 6) st.searchState = search::SearchState::kEndRequested;
    }
  };
  auto ctx = f.Context(&writer);
  ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone) << c.name;
  EXPECT_FALSE(writer.WriteFailed());
  const std::string written = ReadFile(path);
  std::remove(path.c_str());
  ::rmdir(dir);

  Plain p;
  p.f = c.function;
  p.traceMode = traceMode;
  p.actions = c.actions;
  p.n = static_cast<int>(c.lower.size());
  for (int i = 1; i <= p.n; ++i) {
    p.a[i] = c.lower[i - 1];
    p.x0[i] = c.start[i - 1];
    p.b[i] = c.upper[i - 1];
    p.k[i] = c.bits[i - 1];
  }
  p.global = c.global;
  p.nmAcc = c.accuracy;
  p.firstStart = c.firstStart;
  p.lastStart = c.lastStart;
  p.Run();

  // The common part is compared before the lengths, so a failure names the first evaluation that
  // differs rather than just two unequal counts.
  const std::size_t points = std::min(p.points.size(), f.host.points.size());
  for (std::size_t e = 0; e < points; ++e)
    ASSERT_TRUE(SameBits(f.host.points[e], p.points[e])) << c.name << ": evaluation " << e + 1;
  EXPECT_EQ(f.host.points.size(), p.points.size()) << c.name;
  // This one must stop the test, as the loop indexes the core's reports by the length of Plain's.
  ASSERT_EQ(f.host.reports.size(), p.reports.size()) << c.name;
  for (std::size_t r = 0; r < p.reports.size(); ++r) {
    const auto& got = f.host.reports[r];
    // The cast relies on the SearchEvent values matching the event numbers used in Plain.
    const Report mine{static_cast<int>(got.event), got.evalCount, got.lastImproveCount,
                      got.iterCount, got.globality, got.startNumber, got.value, got.point};
    EXPECT_EQ(mine, p.reports[r]) << c.name << ": report " << r;
  }
  const std::vector<std::string> got = Split(written, "\r\n");
  // Brought to the file's encoding for the comparison; the turn back to UTF-8 is needed only for
  // readable failure messages.
  const std::vector<std::string> want = Split(platform::FromUtf8(p.trace), "\n");
  for (std::size_t l = 0; l < std::min(got.size(), want.size()); ++l)
    ASSERT_EQ(platform::ToUtf8(got[l]), platform::ToUtf8(want[l])) << c.name << ": trace line " << l + 1;
  EXPECT_EQ(got.size(), want.size()) << c.name;
}

TEST(ReferenceSearch, EveryPointAndReportAsTheMethodsAreWritten) {
  const Case cases[] = {
      {"Rosenbrock 2 global, starts 0-3", true, {-2, -2}, {-1.2L, 1}, {2, 2}, {10, 10}, 0.5L, 0, 3,
       search_test::Rosenbrock, {}},
      {"Rosenbrock 2 local, starts 0-2", false, {-2, -2}, {-1.2L, 1}, {2, 2}, {10, 10}, 0.5L, 0, 2,
       search_test::Rosenbrock, {}},
      {"Rastrigin 5 mixed bits global", true, {-3, -2, -5, -1, -4}, {1, 1, 1, 0.5L, 2},
       {4, 3, 5, 1, 4}, {1, 3, 5, 7, 10}, 0.5L, 0, 4, Rastrigin, {}},
      {"Rastrigin 7 global, base 11", true, {-3, -3, -3, -3, -3, -3, -3}, {1, 2, 1, 2, 1, 2, 1},
       {3, 3, 3, 3, 3, 3, 3}, {6, 4, 2, 8, 5, 3, 6}, 0.5L, 11, 14, Rastrigin, {}},
      {"terraces 4 global: known minima", true, {-2, -2, -2, -2}, {1, 1, 1, 1}, {2, 2, 2, 2},
       {4, 4, 4, 4}, 0.5L, 0, 14, Terraces, {}},
      {"terraces 3 local: known minima", false, {-2, -2, -2}, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}, 1,
       0, 8, Terraces, {}},
      {"camel global then local", true, {-3, -2}, {2, 1}, {3, 2}, {12, 12}, 0.1L, 0, 2, Camel,
       {{3, 4}}},
      {"camel local then global", false, {-3, -2}, {2, 1}, {3, 2}, {12, 12}, 0.1L, 0, 2, Camel,
       {{2, 3}}},
      {"local, minimum outside the bounds", false, {-2, -2}, {-1.2L, 0}, {0.5L, 0.5L}, {8, 8},
       0.01L, 0, 0, search_test::Rosenbrock, {}},
      {"camel local, accuracy finer than its values resolve", false, {-3, -2}, {1.5L, 1}, {3, 2},
       {12, 12}, 1e-9L, 0, 1, Camel, {}},
      {"ended at a result, withdrawn", true, {-3, -2}, {2, 1}, {3, 2}, {9, 9}, 0.1L, 0, 3, Camel,
       {{1, 6}, {2, 3}}},
      {"failed evaluations, global", true, {-2, -2}, {1.5L, 2}, {2, 2}, {10, 10}, 0.5L, 0, 4,
       FailsInPlaces, {}},
      {"failed evaluations, local", false, {-2, -2}, {1.5L, 2}, {2, 2}, {10, 10}, 0.5L, 0, 3,
       FailsInPlaces, {}},
  };
  // Mode 2 also compares the progress steps in the trace; mode 1 checks that they are left out.
  for (const Case& c : cases) RunBoth(c, 2);
  for (const Case& c : cases) RunBoth(c, 1);
}

// The local method neither snaps nor holds to the bounds: a minimum beyond
// them is followed there, while the global one stays on its grid inside.
TEST(ReferenceSearch, OnlyTheLocalMethodFollowsAMinimumOutsideTheBounds) {
  for (const bool global : {false, true}) {
    Fixture f;
    f.Problem({-2, -2}, {-1.2L, 0}, {0.5L, 0.5L}, {8, 8});
    f.host.function = search_test::Rosenbrock;
    f.state.globalSearch = global;
    f.state.nmAccuracy = 0.01L;
    auto ctx = f.Context();
    ASSERT_EQ(search::RunSearch(ctx), search::SearchResult::kDone);
    const auto& end = f.host.reports.back().point;
    if (global) {  // the top grid value, decoded from its bits, may lie a hair above b
      const Real hair = 1e-15L + 8 * std::numeric_limits<Real>::epsilon();
      EXPECT_LE(end[0], 0.5L + hair);
      EXPECT_LE(end[1], 0.5L + hair);
    } else {
      // The minimum of Rosenbrock's function is at (1, 1), beyond the upper bounds of 0.5.
      EXPECT_NEAR(platform::Wide(end[0]), 1.0, 1e-2);
      EXPECT_NEAR(platform::Wide(end[1]), 1.0, 1e-2);
    }
  }
}

}  // namespace
