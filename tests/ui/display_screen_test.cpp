/*
 * Pins chosen entries of the colour scheme, for the colour set-up of the UiTest fixture and for a
 * rig built with colour off, where the two cursor shapes are checked as well.
 */
#include <gtest/gtest.h>

#include "ui/display.h"
#include "ui/ui_fixture.h"

namespace {

using kaldimo_test::UiRig;
using kaldimo_test::UiTest;

TEST_F(UiTest, ColourSchemeEntriesMatchTheTable) {
  EXPECT_EQ(Colour(6), 0x1E);
  EXPECT_EQ(Colour(7), 0x9C);
  EXPECT_EQ(Colour(12), 0x7F);
  EXPECT_EQ(Colour(13), 0xFC);
  EXPECT_EQ(Colour(25), 0x01);
  EXPECT_EQ(ui.colours.menu[6], 0x19);
  EXPECT_EQ(ui.colours.help[0], 0x1D);
}

TEST(DisplayScreen, MonoConsoleGetsTheMonoSchemeAndCursors) {
  // Arguments are positional, so the heap budget has to be spelled out before the colour flag can
  // be given.
  UiRig rig(platform::Heap::kDefaultBudget, /*colour=*/false);
  EXPECT_FALSE(rig.ui.colours.colourMode);
  EXPECT_EQ(rig.Colour(7), 0x9F);
  EXPECT_EQ(rig.Colour(10), 0x00);
  EXPECT_EQ(rig.Colour(19), 0x10);
  EXPECT_EQ(rig.ui.colours.menu[3], 0x70);
  EXPECT_EQ(rig.ui.colours.help[4], 0x1F);
  EXPECT_EQ(rig.ui.cursors.edit, 0x0B0C);
  EXPECT_EQ(rig.ui.cursors.insert, 0x090C);
}

}  // namespace
