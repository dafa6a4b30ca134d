// One change as one step of the undo history, and the step's answer to
// whether the table changed.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "commands/commands_fixture.h"
#include "commands/table_step.h"
#include "sheet/history.h"
#include "sheet/sheet.h"

namespace {

using kaldimo_test::CommandsRig;

struct StepCase {
  const char* what;
  std::function<void(sheet::Sheet&)> change;
  bool changed;          // anywhere in the image
  bool contentsChanged;  // in cells, formats or widths
};

class StepAnswers : public ::testing::TestWithParam<StepCase> {};

// The answer is the image's, once: Record keeps it and the state it took.
TEST_P(StepAnswers, RecordFollowsTheAnswer) {
  const StepCase& c = GetParam();
  CommandsRig rig;
  ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, 1, 1, 5));
  commands::TableStep step(rig.ui);
  c.change(rig.sheet);
  const std::string asChanged = sheet::SaveImage(rig.sheet);
  EXPECT_EQ(step.Changed(), c.changed) << c.what;
  EXPECT_EQ(step.ContentsChanged(), c.contentsChanged) << c.what;
  // Taken by the first question: a later change is not this step's.
  ASSERT_TRUE(sheet::CreateNumberCell(rig.sheet, 2, 2, 9));
  EXPECT_EQ(step.Record("x"), c.changed) << c.what;
  ASSERT_EQ(rig.ui.history.Steps(), c.changed ? 1u : 0u) << c.what;
  if (c.changed) {
    EXPECT_EQ(rig.ui.history.Newest()->after.image, asChanged) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StepAnswers,
    ::testing::Values(
        StepCase{"nothing", [](sheet::Sheet&) {}, false, false},
        StepCase{"a cell laid back as it was",
                 [](sheet::Sheet& s) {
                   sheet::FreeCell(s, 1, 1);
                   ASSERT_TRUE(sheet::CreateNumberCell(s, 1, 1, 5));
                 },
                 false, false},
        StepCase{"a value", [](sheet::Sheet& s) { sheet::CellAt(s, 1, 1)->SetValue(6); }, true, true},
        StepCase{"a width", [](sheet::Sheet& s) { s.width[3] = 20; }, true, true},
        StepCase{"a mode only", [](sheet::Sheet& s) { s.autoCalc = !s.autoCalc; }, true, false}),
    [](const ::testing::TestParamInfo<StepCase>& p) {
      std::string name;
      for (const char* c = p.param.what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Load and Clear: the same table under another name is a step too.
TEST(TableStep, ANewNameAloneIsAStepOfAWholeTable) {
  CommandsRig rig;
  commands::TableStep step(rig.ui, "OLD.KMR");
  EXPECT_FALSE(step.Changed());
  EXPECT_TRUE(step.Record("Load", true, "NEW.KMR"));
  EXPECT_EQ(rig.ui.history.Newest()->before.name, "OLD.KMR");
  EXPECT_EQ(rig.ui.history.Newest()->after.name, "NEW.KMR");
}

}  // namespace
