// The status area, the key and message lines, the colour schemes and the
// cursor shapes.
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/status_area.h"
#include "ui/ui_fixture.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

using kaldimo_test::UiRig;
using kaldimo_test::UiTest;

// Tests here put the sheet, view or heap into a known state, call the ui functions, then read
// characters and attribute bytes back from the text screen or look at the values held in the Ui.
// Screen positions are given row first, while the sheet calls take the column first, so (12, 24)
// is cell L24. Tests on UiTest start from a fresh rig, because googletest builds a new fixture
// object for each test; the others build their own.
TEST_F(UiTest, ColourSchemeEntriesMatchTheTable) {
  const std::array<std::uint8_t, 26> expected = {
      0x1F, 0x1F, 0x1E, 0x7E, 0x1E, 0x70, 0x1E, 0x9C, 0x1B, 0x1F, 0x11, 0x30, 0x7F,
      0xFC, 0x1B, 0x1F, 0x1B, 0x1B, 0x1E, 0x1B, 0x1F, 0x1C, 0x1B, 0x1E, 0x0F, 0x01};
  EXPECT_EQ(ui.colours.table, expected);
  EXPECT_TRUE(ui.colours.colourMode);
  EXPECT_EQ(ui.colours.menu, (std::array<std::uint8_t, 8>{0x1F, 0x1E, 0x1F, 0x7E, 0x1E, 0x1E,
                                                           0x19, 0x78}));
  EXPECT_EQ(ui.colours.help, (std::array<std::uint8_t, 8>{0x1D, 0x1B, 0x5F, 0x5F, 0x3F, 0x1E,
                                                           0x1F, 0x1B}));
  EXPECT_EQ(ui.cursors.edit, 0x0607);
  EXPECT_EQ(ui.cursors.insert, 0x0507);
}

// The scheme is chosen while UiRig is being constructed, so the colour flag must go in there; the
// default heap budget is spelled out only to reach that second parameter.
TEST(DisplayScreen, MonoConsoleGetsTheMonoSchemeAndCursors) {
  UiRig rig(platform::Heap::kDefaultBudget, /*colour=*/false);
  const std::array<std::uint8_t, 26> expected = {
      0x07, 0x0F, 0x0F, 0x70, 0x0F, 0x1F, 0x07, 0x9F, 0x0F, 0x0F, 0x00, 0x1F, 0x70,
      0x9F, 0x0F, 0x0F, 0x07, 0x07, 0x07, 0x10, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x00};
  EXPECT_EQ(rig.ui.colours.table, expected);
  EXPECT_FALSE(rig.ui.colours.colourMode);
  EXPECT_EQ(rig.ui.colours.menu, (std::array<std::uint8_t, 8>{0x0F, 0x0F, 0x07, 0x70, 0x0F,
                                                               0x07, 0x07, 0x07}));
  EXPECT_EQ(rig.ui.colours.help, (std::array<std::uint8_t, 8>{0x0F, 0x07, 0x0F, 0x70, 0x1F,
                                                               0x0F, 0x0F, 0x0F}));
  EXPECT_EQ(rig.ui.cursors.edit, 0x0B0C);
  EXPECT_EQ(rig.ui.cursors.insert, 0x090C);
}

// Wired by hand because the UiRig constructor runs InitScreenState itself, which would leave no
// chance to set a cursor shape beforehand.
TEST(DisplayScreen, InitSavesTheCursorShapeAndHidesIt) {
  struct : formula::EngineHost {
    void StackOverflowed() override {}
    void RedrawSheet(bool) override {}
  } host;
  platform::Heap heap;
  sheet::Sheet s(heap);
  platform::TextScreen screen;
  screen.SetCursorShape(0x0D0E);
  platform::HeadlessConsole console;
  formula::Engine engine(s, heap, host);
  ui::Ui u(screen, console, s, engine);
  // Any value other than 20 will do: it shows that InitScreenState sets the row count itself.
  u.view.visibleRows = 7;
  ui::InitScreenState(u);
  EXPECT_EQ(u.cursors.saved, 0x0D0E);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(u.view.visibleRows, 20);

  // True selects the insert shape and false the edit shape; one is read back through the ui and
  // the other straight from the screen.
  ui::SetEditCursor(u, true);
  EXPECT_EQ(ui::GetCursorShape(u), 0x0507);
  ui::SetEditCursor(u, false);
  EXPECT_EQ(screen.CursorShape(), 0x0607);
  ui::SetCursorShape(u, u.cursors.hidden);
  EXPECT_FALSE(screen.CursorVisible());
}

// The value 7 is handed in with the formula, not computed, so 7.00000000 on row 2 is the stored
// value printed with eight decimals. Row 2 shows the formula text while form display is off and
// the value while it is on.
TEST_F(UiTest, CellInfoOfAFormulaShowsItsTextWhileTheSheetShowsValues) {
  ASSERT_TRUE(sheet::CreateFormulaCell(sheet, 2, 2, "A1*2", 7));
  ui.view.curCol = 2;
  ui.view.curRow = 2;
  ui::ShowCellInfo(ui);
  EXPECT_EQ(Text(1, 1, 15), "B2 Формула     ");
  EXPECT_EQ(Row(2), Pad("A1*2", 80));
  EXPECT_EQ(Attr(1, 1), Colour(22));
  // Column 15 lies past the ten characters of the text, so this checks that the padding is
  // coloured too.
  EXPECT_EQ(Attr(1, 15), Colour(22));
  EXPECT_EQ(Attr(2, 80), Colour(23));

  ui::ShowFormDisplay(ui, true);
  ui::ShowCellInfo(ui);
  EXPECT_EQ(Row(2), Pad("7.00000000", 80));
}

// fill is a plain function pointer, so the lambdas in the table cannot capture anything. The texts
// are unpadded and held as bare pointers, so what they point to must outlive the case.
struct InfoCase {
  const char* name;
  void (*fill)(sheet::Sheet&);
  const char* info;
  const char* contents;
};

class CellInfoTable : public ::testing::TestWithParam<InfoCase> {};

TEST_P(CellInfoTable, RowsOneAndTwo) {
  UiRig rig;
  GetParam().fill(rig.sheet);
  rig.ui.view.curCol = 12;
  rig.ui.view.curRow = 24;
  ui::ShowCellInfo(rig.ui);
  EXPECT_EQ(rig.Text(1, 1, 15), UiRig::Pad(GetParam().info, 15));
  EXPECT_EQ(rig.Row(2), UiRig::Pad(GetParam().contents, 80));
}

// The closing lambda turns each name into a test name suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellInfoTable,
    ::testing::Values(
        InfoCase{"Empty", [](sheet::Sheet&) {}, "L24 Пусто", ""},
        InfoCase{"Text",
                 [](sheet::Sheet& s) { sheet::CreateTextCell(s, 12, 24, UiRig::Cp("Длина, м")); },
                 "L24 Текст", "Длина, м"},
        InfoCase{"Number", [](sheet::Sheet& s) { sheet::CreateNumberCell(s, 12, 24, 12.5L); },
                 "L24 Значение", "12.50000000"},
        InfoCase{"ErrorNumber",
                 [](sheet::Sheet& s) {
                   sheet::CreateNumberCell(s, 12, 24, 1);
                   // The cell has to exist before it can be marked; the error message then takes
                   // the place of the number on row 2.
                   sheet::CellAt(s, 12, 24)->SetErrorMark(true);
                 },
                 "L24 Значение", MessageUtf8(Msg::kCellError)},
        InfoCase{"ErrorFormula",
                 [](sheet::Sheet& s) {
                   sheet::CreateFormulaCell(s, 12, 24, "1/0", 0);
                   // The same mark does not change row 2 here, since with form display off it
                   // shows the formula text and not the value.
                   sheet::CellAt(s, 12, 24)->SetErrorMark(true);
                 },
                 "L24 Формула", "1/0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, FreeMemoryIsRightAlignedInSixColumns) {
  ui::ShowFreeMemory(ui);
  EXPECT_EQ(Text(1, 43, 6), "400000");
  EXPECT_EQ(Attr(1, 43), Colour(21));
  // This cell takes 82 bytes, its 79 characters plus 3 more: 400000 - 82 = 399918.
  ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, std::string(79, 'x')));
  ui::ShowFreeMemory(ui);
  EXPECT_EQ(Text(1, 43, 6), "399918");

  UiRig small(512);
  ui::ShowFreeMemory(small.ui);
  EXPECT_EQ(small.Text(1, 43, 6), "   512");
}

// Losing a digit (10000000 to seven digits under a budget of ten million) must
// not leave the old last digit standing.
TEST(FreeMemoryFigure, LosingADigitLeavesNoStaleDigit) {
  // Eight digits fill columns 43 to 50. With 24 bytes taken the figure is 9999976 in columns 44 to
  // 50, and columns 43 and 51 must be blank.
  kaldimo_test::UiRig big(10000000);
  ui::ShowFreeMemory(big.ui);
  EXPECT_EQ(big.Text(1, 43, 8), "10000000");
  ASSERT_TRUE(sheet::CreateNumberCell(big.sheet, 1, 1, 1));
  ASSERT_TRUE(sheet::CreateNumberCell(big.sheet, 1, 2, 1));
  ui::ShowFreeMemory(big.ui);
  // Two number records: 24 bytes with extended reals, 16 with 6-byte ones.
  const std::size_t left = 10000000 - 2 * sheet::CellRecord::NumberSize();
  EXPECT_EQ(big.Text(1, 43, 9), " " + std::to_string(left) + " ");
  EXPECT_EQ(big.Attr(1, 43), big.Colour(21));
}

TEST_F(UiTest, IndicatorsOfAutoCalcAndFormDisplay) {
  ui::ShowAutoCalc(ui, true);
  ui::ShowFormDisplay(ui, true);
  // Seven letters and seven blanks lead from column 56 to the second indicator at column 70, whose
  // ten letters end at column 79.
  EXPECT_EQ(Text(1, 56, 24), "Формулы       АвтоРасчет");
  EXPECT_EQ(Attr(1, 56), Colour(15));
  EXPECT_EQ(Attr(1, 70), Colour(14));
  ui::ShowAutoCalc(ui, false);
  ui::ShowFormDisplay(ui, false);
  EXPECT_EQ(Text(1, 56, 24), std::string(24, ' '));
  EXPECT_FALSE(sheet.autoCalc);
  EXPECT_FALSE(sheet.formDisplay);
  ui::ShowAutoCalc(ui, true);  // no engine wired: the mode and indicator alone
  EXPECT_TRUE(sheet.autoCalc);
}

TEST_F(UiTest, EditModesReplaceTheIndicatorsWhileEditing) {
  ui::ShowFormDisplay(ui, true);
  ui::ShowAutoCalc(ui, true);
  // The mode names are padded to the same 14 and 10 columns as the indicators, so no letters of
  // the longer АвтоРасчет stay behind Вставка.
  ui::ShowEditModes(ui, true, true, true);
  EXPECT_EQ(Text(1, 56, 24), "Псевдографика Вставка   ");
  EXPECT_EQ(Attr(1, 56), Colour(15));
  EXPECT_EQ(Attr(1, 70), Colour(14));
  ui::ShowEditModes(ui, false, false, true);
  EXPECT_EQ(Text(1, 56, 24), "              Замена    ");
  // With the last argument false both indicators return, though the call is not told which modes
  // were on.
  ui::ShowEditModes(ui, false, false, false);
  EXPECT_EQ(Text(1, 56, 24), "Формулы       АвтоРасчет");
}

TEST_F(UiTest, KeyLineIsCentredOnAFreshRow) {
  // The old characters make the test fail if only the new text is written: 37 blanks, 3 letters
  // and 40 blanks cover all 80 columns.
  screen.Write(25, 1, std::string(80, 'x'), 0x07);
  ui::ShowKeyLine(ui, "abc");
  EXPECT_EQ(Row(25), std::string(37, ' ') + "abc" + std::string(40, ' '));
  EXPECT_EQ(Attr(25, 1), Colour(18));
  EXPECT_EQ(Attr(25, 80), Colour(18));
}

TEST_F(UiTest, ClearMessageLineBlanksRowThreeInEntrySix) {
  screen.Write(3, 1, std::string(80, 'x'), 0x4F);
  ui::ClearMessageLine(ui);
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(Attr(3, 1), Colour(6));
  EXPECT_EQ(Attr(3, 80), Colour(6));
  EXPECT_EQ(Attr(2, 1), 0x07) << "only row 3";
}

}  // namespace
