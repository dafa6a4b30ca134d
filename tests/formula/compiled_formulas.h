#pragma once
// Formulas over the arguments A1:A3 (down the columns from B, 20 to a
// column), built twice, one table run through the compiled replay and the
// other through the plain replay; after every trial point both must hold
// the same bits in every formula cell and give the same objective (the sum
// of the formulas, in L1).
#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace formula::testing {

class CompiledAgainstPlain {
 public:
  // Every formula must evaluate without error at (1.5, 0.25, 2), where the
  // translation records it.
  explicit CompiledAgainstPlain(std::vector<const char*> formulas)
      : formulas_(std::move(formulas)) {
    Build(compiled_);
    Build(plain_);
    plain_.engine.ReleaseCompiledReplay();
  }

  bool Compiled() const { return compiled_.engine.ReplayCompiled(); }
  const sheet::Sheet& CompiledSheet() const { return compiled_.sheet; }
  Real RunCompiled(const Real* x) { return compiled_.engine.ReplayRun(x); }

  void ExpectSameAt(const std::vector<Real>& x) {
    const Real a = compiled_.engine.ReplayRun(x.data());
    const Real b = plain_.engine.ReplayRun(x.data());
    EXPECT_EQ(std::memcmp(&a, &b, platform::Variant::kValueSize), 0)
        << "objective at x1 = " << AsDouble(x[0]) << ", x2 = " << AsDouble(x[1]);
    for (std::size_t k = 0; k < formulas_.size(); ++k)
      EXPECT_EQ(ValueBytes(compiled_.sheet, Col(k), Row(k)),
                ValueBytes(plain_.sheet, Col(k), Row(k)))
          << formulas_[k] << " at x1 = " << AsDouble(x[0]) << ", x2 = " << AsDouble(x[1]);
  }
  // Where formula k lies.
  static std::uint16_t Col(std::size_t k) { return static_cast<std::uint16_t>(2 + k / kPerColumn); }
  static std::uint16_t Row(std::size_t k) { return static_cast<std::uint16_t>(1 + k % kPerColumn); }

 private:
  void Build(ReplayTable& t) {
    const Real args[] = {1.5L, 0.25L, 2};
    for (std::uint16_t r = 1; r <= 3; ++r)
      ASSERT_TRUE(sheet::CreateNumberCell(t.sheet, 1, r, args[r - 1]));
    ASSERT_LE(formulas_.size(), 9 * kPerColumn);  // B to J
    std::string sum;
    for (std::size_t k = 0; k < formulas_.size(); ++k) {
      ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, Col(k), Row(k), formulas_[k], 0))
          << formulas_[k];
      if (Row(k) == 1) {
        if (!sum.empty()) sum += "+";
        const char col = static_cast<char>('A' + Col(k) - 1);
        sum += "SUM(";
        sum += col;
        sum += "1:";
        sum += col;
        sum += std::to_string(kPerColumn);
        sum += ")";
      }
    }
    ASSERT_TRUE(sheet::CreateFormulaCell(t.sheet, 12, 1, sum, 0));
    ASSERT_TRUE(t.engine.BeginTranslation());
    const Translated res = t.engine.Translate();
    ASSERT_EQ(res.result, TranslationResult::kDone)
        << sheet::AddressText(res.failedCol, res.failedRow) << " failed";
    ASSERT_TRUE(t.engine.ReplayCheck());
    t.engine.SetReplayBinding({1, 1, 1, 3, 12, 1});
  }

  static constexpr std::size_t kPerColumn = 20;
  std::vector<const char*> formulas_;
  ReplayTable compiled_, plain_;
};

}  // namespace formula::testing
