// ShowAutoCalc against the real engine: switching on from off recalculates.
#include <gtest/gtest.h>

#include <string_view>

#include "formula/engine.h"
#include "platform/messages.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

// Starts from a formula cell whose stored value 0 disagrees with its inputs, so a recalculation
// shows as B1 going from 0 to 3 * 2 = 6.
class AutoCalc : public kaldimo_test::UiTest {
 protected:
  AutoCalc() {
    sheet::CreateNumberCell(sheet, 1, 1, 3);
    sheet::CreateFormulaCell(sheet, 2, 1, "A1*2", 0);  // stale value
  }
  sheet::Real B1() const { return sheet::CellAt(sheet, 2, 1)->Value(); }
};

TEST_F(AutoCalc, SwitchingOnFromOffRecalculatesFirst) {
  // Autocalc is on at the start, so it must go off first; otherwise the next call changes no mode
  // and B1 stays 0.
  ui::ShowAutoCalc(ui, false);
  EXPECT_EQ(B1(), 0) << "switching off computes nothing";
  ui::ShowAutoCalc(ui, true);
  EXPECT_EQ(B1(), 6);
  EXPECT_TRUE(sheet.autoCalc);
  EXPECT_EQ(Text(1, 70, 10), MessageUtf8(Msg::kScreenAutoCalc));
}

TEST_F(AutoCalc, SwitchingOnWhileOnComputesNothing) {
  ASSERT_TRUE(sheet.autoCalc);
  ui::ShowAutoCalc(ui, true);
  EXPECT_EQ(B1(), 0);
  EXPECT_EQ(host.redraws, 0);
}

}  // namespace
