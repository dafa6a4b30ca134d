// Searches over functions that fail to evaluate somewhere in the box: an
// overflow at far grid points, a pole on the grid, SQRT and LN outside their
// domain where Nelder-Mead steps. A failed point must never be the result:
// the cells end on a point where the function evaluates cleanly. A formula
// the function does not read may fail anywhere without changing the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize/search_command.h"
#include "optimize_fixture.h"
#include "platform/variant.h"

namespace {

using kaldimo_test::OptimizeRig;
using optimize::ProblemBinding;
using platform::Real;

std::string Bits(Real v) {
  return std::string(reinterpret_cast<const char*>(&v), platform::Variant::kValueSize);
}

struct Problem {
  const char* what;
  const char* function;  // in F1, over A1 and A2
  const char* lower[2];
  const char* start[2];
  const char* upper[2];
  const char* bits;
  bool global;
  const char* lastStart;  // descents from start numbers 0 to this
  const char* other = nullptr;  // a formula in G1 the function does not read
};

struct Rig : OptimizeRig {
  explicit Rig(const Problem& p) {
    for (int i = 0; i < 2; ++i) {
      const std::string row = std::to_string(i + 1);
      Put("A" + row, p.start[i]);
      Put("B" + row, p.lower[i]);
      Put("C" + row, p.start[i]);
      Put("D" + row, p.upper[i]);
      Put("E" + row, p.bits);
    }
    Put("F1", p.function);
    if (p.other != nullptr) Put("G1", p.other);
    problem = kaldimo_test::FirstRowsBinding();
  }
  // No trace; the given start point; start numbers 0 to `last`.
  void Search(bool global, const char* last) {
    Keys({'N', 'Y'});
    Answer({last});
    optimize::SearchSetting setting{ui, engine, heap, files, problem, {}};
    optimize::SearchCommand(setting, true, global);
  }
  // The function cell as a fresh recalculation leaves it at the cells' point.
  bool FunctionFailsHere() {
    engine.RecalculateTable();
    const sheet::CellRecord* f = Cell("F1");
    return f == nullptr || f->ErrorMark();
  }

  files::FileState files;
  ProblemBinding problem;
};

const Problem kFailing[] = {
    {"overflow at far grid points", "EXP(A1*A1+A2*A2)", {"-200", "-200"}, {"5", "5"},
     {"200", "200"}, "6", true, "3"},
    {"a pole on the grid", "1/(A1*A1)+SQR(A2-1)", {"-3", "-3"}, {"4", "4"}, {"4", "4"}, "3",
     true, "0"},
    {"a pole on the grid, local", "1/(A1*A1)+SQR(A2-1)", {"-3", "-3"}, {"-3", "4"}, {"4", "4"},
     "3", false, "0"},
    {"SQRT below its domain", "SQRT(A1)+SQR(A2-1)", {"-5", "-5"}, {"3", "3"}, {"5", "5"}, "10",
     false, "0"},
    {"LN at and below zero", "SQR(LN(A1))*0.01+A1+SQR(A2)", {"-5", "-5"}, {"3", "3"}, {"5", "5"},
     "10", false, "0"},
};

TEST(FailedEvaluation, NoSearchEndsOnAPointWhereTheFunctionFails) {
  for (const Problem& p : kFailing) {
    Rig rig(p);
    rig.Search(p.global, p.lastStart);
    EXPECT_FALSE(rig.FunctionFailsHere())
        << p.what << ": ends at A1 = " << platform::Wide(rig.Value("A1"))
        << ", A2 = " << platform::Wide(rig.Value("A2"));
    EXPECT_EQ(rig.console.Pending(), 0u) << p.what;
  }
}

// The same searches with and without a formula in G1 that fails over much
// of the box: the cells end with the same bits.
TEST(FailedEvaluation, AFormulaTheFunctionDoesNotReadChangesNothing) {
  const Problem plain[] = {
      {"global", "SQR(A1-3)+SQR(A2+1)", {"-5", "-5"}, {"1", "1"}, {"5", "5"}, "10", true, "2"},
      {"local", "SQR(A1-3)+SQR(A2+1)", {"-5", "-5"}, {"1", "1"}, {"5", "5"}, "10", false, "2"},
  };
  for (const Problem& p : plain) {
    Rig without(p);
    without.Search(p.global, p.lastStart);
    Problem failing = p;
    failing.other = "LN(A1)+1/(A2-2)";
    Rig with(failing);
    with.Search(p.global, p.lastStart);
    for (const char* cell : {"A1", "A2", "F1"})
      EXPECT_EQ(Bits(with.Value(cell)), Bits(without.Value(cell))) << p.what << " " << cell;
  }
}

}  // namespace
