// TRANSM and MULMAT: placement, write order, checks and the numeric-block
// filling of empty cells.
#include <gtest/gtest.h>

#include "blocks_fixture.h"

namespace formula::testing {
namespace {

using TransmTest = SheetTest;

TEST_F(TransmTest, WritesTransposeAtTargetsFirstCorner) {
  Fill("A1=1 B1=2 C1=3 A2=4 B2=5 C2=6");
  const Real own = Whole(TRANSM, {"A1:C2", "E1:E1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  // 3 rows by 2 columns at E1:F3, whatever the target's last corner said.
  EXPECT_EQ(Val("E1"), 1);
  EXPECT_EQ(Val("F1"), 4);
  EXPECT_EQ(Val("E2"), 2);
  EXPECT_EQ(Val("F2"), 5);
  EXPECT_EQ(Val("E3"), 3);
  EXPECT_EQ(Val("F3"), 6);
  EXPECT_TRUE(Empty("G1"));
  EXPECT_TRUE(Empty("E4"));
  EXPECT_EQ(own, 6);  // the last element written
  EXPECT_TRUE(s.modified);
}

TEST_F(TransmTest, TargetOverwritesTextAndFormulaCells) {
  Fill("A1=1 B1=2 D1='old D2=~9");
  Whole(TRANSM, {"A1:B1", "D1:D1"});
  EXPECT_TRUE(IsNumber("D1"));
  EXPECT_TRUE(IsNumber("D2"));
  EXPECT_EQ(Val("D1"), 1);
  EXPECT_EQ(Val("D2"), 2);
}

// A number cell left by an entry that failed (1/0 typed) holds a good value
// once a result is written into it, so it must stop showing the error.
TEST_F(TransmTest, ResultClearsTheErrorMarkOfANumberCell) {
  Fill("A1=1 B1=2 D1=0");
  s.cells[4][1]->SetErrorMark(true);
  const sheet::CellRecord* d1 = Cell("D1");
  Whole(TRANSM, {"A1:B1", "D1:D1"});
  EXPECT_EQ(Cell("D1"), d1);  // the record is kept
  EXPECT_EQ(Val("D1"), 1);
  EXPECT_FALSE(d1->ErrorMark());
  EXPECT_FALSE(flags.evalError);
}

// Each source cell is read just before its image is written, so an
// overlapping target feeds written values back: B1 is overwritten by A2
// before it is read for A2's own image.
TEST_F(TransmTest, OverlapReadsWhatWasAlreadyWritten) {
  Fill("A1=1 A2=2 B1=3 B2=4");
  Whole(TRANSM, {"A1:B2", "A1:A1"});
  EXPECT_EQ(Val("A1"), 1);
  EXPECT_EQ(Val("B1"), 2);
  EXPECT_EQ(Val("A2"), 2);  // a true transpose would give 3
  EXPECT_EQ(Val("B2"), 4);
}

TEST_F(TransmTest, EmptySourceCellsBecomeZeroNumbers) {
  Fill("A1=1 A3=3");
  Whole(TRANSM, {"A1:A3", "C1:C1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(IsNumber("A2"));
  EXPECT_EQ(Val("A2"), 0);
  EXPECT_EQ(Val("D1"), 0);
  EXPECT_EQ(Val("E1"), 3);
}

TEST_F(TransmTest, CheckFailuresAreSyntaxErrors) {
  const char* const cases[][2] = {
      {"A2:A1", "C1:C1"},  // source reversed
      {"B1:A1", "C1:C1"},
      {"A1:A2", "C2:C1"},  // target reversed
  };
  for (const auto& c : cases) {
    flags = {};
    s.modified = false;
    Fill("A1=1 A2=2 B1=3");
    Whole(TRANSM, {c[0], c[1]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1];
    EXPECT_TRUE(Empty("C1")) << c[0] << " " << c[1];
    EXPECT_TRUE(s.modified) << "set as the action starts";
  }
}

// The numeric check goes column by column and stops at the first text: the
// empty cells before it are already filled, those after it are not.
TEST_F(TransmTest, TextInSourceStopsTheNumericCheck) {
  Fill("B1='x");
  Whole(TRANSM, {"A1:C2", "E1:E1"});
  EXPECT_TRUE(flags.syntaxError);
  EXPECT_TRUE(IsNumber("A1"));
  EXPECT_TRUE(IsNumber("A2"));
  EXPECT_TRUE(Empty("B2"));
  EXPECT_TRUE(Empty("C1"));
  EXPECT_TRUE(Empty("E1"));
}

// Results beyond column L or row 24 are an evaluation error; the others are
// still written.
TEST_F(TransmTest, ResultsOutsideTheSheetAreErrorsOthersWritten) {
  Fill("A1=1 A2=2 A3=3");
  Whole(TRANSM, {"A1:A3", "K5:K5"});  // K5, L5, then column 13
  EXPECT_TRUE(flags.evalError);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_EQ(Val("K5"), 1);
  EXPECT_EQ(Val("L5"), 2);

  flags = {};
  Whole(TRANSM, {"A1:C1", One(Bottom('H', -1))});  // source row A1:C1 = 1, 0, 0
  EXPECT_TRUE(flags.evalError);
  EXPECT_EQ(Val(Bottom('H', -1)), 1);
  EXPECT_EQ(Val(Bottom('H')), 0);
}

// While a translation is recorded the checks are skipped: reversed corners
// just give no cells to visit, and empty cells are read as 0 without being
// created. A text cell, which has no value to read, is refused as the
// unrecorded pass refused it.
TEST_F(TransmTest, RecordingSkipsTheChecks) {
  Fill("A1=1 A3=3");
  Whole(TRANSM, {"A3:A1", "C1:C1"}, /*recording=*/true);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  EXPECT_TRUE(Empty("C1"));

  Whole(TRANSM, {"A1:A3", "C1:C1"}, true);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(Empty("A2"));
  EXPECT_EQ(Val("D1"), 0);
  EXPECT_EQ(Val("E1"), 3);

  Fill("A2='x");
  Whole(TRANSM, {"A1:A3", "C1:C1"}, true);
  EXPECT_TRUE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
}

TEST_F(TransmTest, WrongBlockCountIsASyntaxError) {
  Fill("A1=1");
  Whole(TRANSM, {"A1:A1", "B1:B1", "C1:C1"});
  EXPECT_TRUE(flags.syntaxError);
  EXPECT_TRUE(Empty("B1"));
}

using MulmatTest = SheetTest;

TEST_F(MulmatTest, MatrixTimesVector) {
  Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2=6");
  const Real own = Whole(MULMAT, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_FALSE(flags.evalError);
  EXPECT_EQ(Val("E1"), 17);
  EXPECT_EQ(Val("E2"), 39);
  EXPECT_TRUE(Empty("F1"));
  EXPECT_EQ(own, 39);
  EXPECT_TRUE(s.modified);
}

// 2x3 times 3x2; own value is the element at the last row and column.
TEST_F(MulmatTest, RectangularProduct) {
  Fill("A1=1 B1=2 C1=3 A2=4 B2=5 C2=6  "
        "A4=7 B4=8 A5=9 B5=10 A6=11 B6=12");
  const Real own = Whole(MULMAT, {"A1:C2", "A4:B6", "E1:F9"});
  EXPECT_EQ(Val("E1"), 58);
  EXPECT_EQ(Val("F1"), 64);
  EXPECT_EQ(Val("E2"), 139);
  EXPECT_EQ(Val("F2"), 154);
  EXPECT_TRUE(Empty("E3"));
  EXPECT_EQ(own, 154);
}

// Cells a matrix function fills (its results, and the zeros of empty
// argument cells) carry no spill mark, and the text they cut stops there.
TEST_F(MulmatTest, CellsWrittenOverATextsSpillLoseTheMark) {
  Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2=6");
  ASSERT_TRUE(sheet::CreateTextCell(s, 4, 3, std::string(60, 'x')));  // D3 runs on to H3
  for (std::uint16_t c = 5; c <= 8; ++c) s.format[c][3] |= sheet::kSpillBit;
  ASSERT_TRUE(sheet::CreateTextCell(s, 4, 5, std::string(60, 'y')));  // D5 over the argument E5
  for (std::uint16_t c = 5; c <= 8; ++c) s.format[c][5] |= sheet::kSpillBit;
  Whole(MULMAT, {"A1:B2", "C1:C2", "F2:F2"});  // F2, F3
  Whole(MULMAT, {"E5:E5", "A1:A1", "J1:J1"});  // E5 becomes 0
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_EQ(Val("F3"), 39);
  EXPECT_EQ(s.format[6][3], 0x43);
  EXPECT_EQ(s.format[7][3] & sheet::kSpillBit, 0);  // no longer reached
  EXPECT_EQ(s.format[5][3] & sheet::kSpillBit, sheet::kSpillBit);  // still covered
  EXPECT_TRUE(IsNumber("E5"));
  EXPECT_EQ(s.format[5][5], 0x43);
  EXPECT_EQ(s.format[6][5] & sheet::kSpillBit, 0);
}

TEST_F(MulmatTest, MismatchedOrUnorderedBlocksAreSyntaxErrors) {
  const char* const cases[][3] = {
      {"A1:C1", "A2:A3", "E1:E1"},  // A has 3 columns, B 2 rows
      {"B2:A1", "C1:C2", "E1:E1"},
      {"A1:B2", "C2:C1", "E1:E1"},
      {"A1:B2", "C1:C2", "E2:E1"},
  };
  for (const auto& c : cases) {
    flags = {};
    Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2=6");
    Whole(MULMAT, {c[0], c[1], c[2]});
    EXPECT_TRUE(flags.syntaxError) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE(Empty("E1")) << c[0] << " " << c[1] << " " << c[2];
  }
}

TEST_F(MulmatTest, EmptyCellInAnArgumentBecomesZero) {
  Fill("A1=1 A2=3 B2=4 C1=5 C2=6");  // B1 empty
  Whole(MULMAT, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_TRUE(IsNumber("B1"));
  EXPECT_EQ(Val("E1"), 5);
  EXPECT_EQ(Val("E2"), 39);
}

TEST_F(MulmatTest, TextInAnArgumentIsASyntaxError) {
  Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2='x");
  Whole(MULMAT, {"A1:B2", "C1:C2", "E1:E1"});
  EXPECT_TRUE(flags.syntaxError);
  EXPECT_TRUE(Empty("E1"));
}

// Elements are computed in the order they are written, with the operands
// read afresh: writing the product over B feeds E1's new value into the
// second element (17 * 3 + 6 * 4).
TEST_F(MulmatTest, OverlapReadsWhatWasAlreadyWritten) {
  Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2=6");
  const Real own = Whole(MULMAT, {"A1:B2", "C1:C2", "C1:C1"});
  EXPECT_EQ(Val("C1"), 17);
  EXPECT_EQ(Val("C2"), 75);
  EXPECT_EQ(own, 75);
}

TEST_F(MulmatTest, ResultRowsBelowTheSheetAreErrorsOthersWritten) {
  Fill("A1=1 B1=2 A2=3 B2=4 C1=5 C2=6");
  Whole(MULMAT, {"A1:B2", "C1:C2", One(Bottom('G'))});
  EXPECT_TRUE(flags.evalError);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_EQ(Val(Bottom('G')), 17);
}

// A product that overflows is an evaluation error and that cell keeps what
// it held; a cell never holds an infinity.
TEST_F(MulmatTest, OverflowIsAnError) {
  Fill(platform::Variant::kRealSize == 10 ? "A1=1e4000 B1=1e4000 E1='keep"
                                          : "A1=1e20 B1=1e20 E1='keep");
  Whole(MULMAT, {"A1:A1", "B1:B1", "E1:E1"});
  EXPECT_TRUE(flags.evalError);
  EXPECT_TRUE(IsText("E1"));
}

TEST_F(MulmatTest, RecordingWithMismatchedBlocksReadsSafely) {
  Fill("A1=1 B1=2 C1=5");
  // A has 2 columns, B only 1 row: the second term reads C2, empty, as 0.
  Whole(MULMAT, {"A1:B1", "C1:C1", "E1:E1"}, /*recording=*/true);
  EXPECT_FALSE(flags.syntaxError);
  EXPECT_EQ(Val("E1"), 5);
  EXPECT_TRUE(Empty("C2"));
}

// An empty position inside an argument that cannot get its number cell (the
// heap is full) fails the numeric check.
class FullHeapTest : public SheetTest {
 protected:
  FullHeapTest() : SheetTest(3 * sheet::CellRecord::NumberSize()) {}
};

TEST_F(FullHeapTest, NumericCheckFailsWithoutMemory) {
  Fill("A1=1 A2=2 A3=3");
  Whole(TRANSM, {"A1:A4", "C1:C1"});
  EXPECT_TRUE(flags.syntaxError);
  EXPECT_TRUE(Empty("C1"));
}

TEST_F(FullHeapTest, ResultWithoutMemoryIsAnErrorOthersWritten) {
  Fill("A1=1 A2=2");
  Whole(TRANSM, {"A1:A2", "A1:A1"});  // B1 needs a new record: one is left
  EXPECT_FALSE(flags.evalError);
  EXPECT_EQ(Val("B1"), 2);
  Whole(TRANSM, {"A1:B1", "C1:C1"});  // C1 and C2 need records: none left
  EXPECT_TRUE(flags.evalError);
  EXPECT_TRUE(Empty("C1"));
}

}  // namespace
}  // namespace formula::testing
