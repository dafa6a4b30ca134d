/*
 * Exercises the dialogue that binds a minimisation problem to cells of a sheet: the function cell,
 * then blocks for the arguments, lower bounds, starting point, upper bounds and argument
 * accuracies, and last an accuracy number. Each test fills a small model, queues the answers as
 * keys and only then calls DataCommand, which consumes them. Table cases cover what is accepted
 * and what is refused; the others check the stored binding, the prompts, Esc, pointing with the
 * cursor, and the largest block taken on into the search preparation.
 */
#include "optimize/data_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize/prepare_search.h"
#include "optimize_fixture.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace {

using platform::Message;
using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using sheet::CellBlock;
using sheet::CellPos;
using kaldimo_test::OptimizeRig;
using kaldimo_test::OptimizeTest;

// Numbers in A1:F4; G1 the function (a formula), G2 a number; H1 a number,
// H2 empty, H3 a text; I1:I2 formulas.
void FillModel(OptimizeRig& rig) {
  // Row r holds r + 1, so A1 is 2 and A4 is 5. Every cell of these columns is a number, which
  // leaves the faulty content to column H.
  for (const char* col : {"A", "B", "C", "D", "E", "F"})
    for (int row = 1; row <= 4; ++row)
      rig.Put(std::string(col) + std::to_string(row), std::to_string(row + 1));
  rig.Put("G1", "SQR(A1-3)+SQR(A2-4)");
  rig.Put("G2", "7");
  rig.Put("H1", "1");
  rig.Put("H3", "текст");
  rig.Put("I1", "A1-10");
  rig.Put("I2", "A2-10");
}

// The answers stop where the dialogue is expected to stop, so their number also tells at which
// prompt a refusal comes. An empty answer is Enter alone, which takes the cell under the cursor.
struct DataCase {
  const char* name;
  std::vector<const char*> answers;  // typed, each followed by Enter
  const char* refusal;               // nullptr: accepted
};

class DataDialogue : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataDialogue, RefusesOrAccepts) {
  const DataCase& c = GetParam();
  OptimizeRig rig;
  FillModel(rig);
  // The sheet is copied before the command and compared afterwards, on refusal as well as on
  // success.
  const auto before = rig.Snapshot();
  for (const char* line : c.answers) rig.Answer({line});
  if (c.refusal != nullptr) rig.Keys({key::kF9});  // dismisses the message
  rig.RecordMessages();
  optimize::ProblemBinding problem;
  const bool bound = optimize::DataCommand(rig.ui, problem);
  EXPECT_EQ(bound, c.refusal == nullptr);
  // Keys left over would mean that the command gave up earlier than the case says.
  EXPECT_EQ(rig.console.Pending(), 0u);
  if (c.refusal != nullptr) {
    EXPECT_TRUE(rig.Showed(c.refusal)) << c.refusal;
    // A refusal rings once, so a second complaint about the same input would fail here.
    EXPECT_EQ(rig.console.Bells(), 1);
  } else {
    EXPECT_EQ(rig.console.Bells(), 0);
  }
  EXPECT_EQ(rig.Snapshot(), before);  // the visited marks leave nothing behind
}

// One valid answer for each of the seven prompts, in the order asked; the Esc and prompt tests use
// it too.
const std::vector<const char*> kGood = {"G1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "0.01"};

// Shape and length are checked as soon as a block is entered, so those cases end early:
// StartOneLonger stops at its fourth answer, three cells against two. Overlap and content are
// judged only after the accuracy number, so those cases carry all seven answers.
// TwoBlocksShareACell, for instance, has B2 in both B1:B2 and B2:B3. Only the lengths must agree,
// not the direction: a row of two cells may bound a column of two arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDialogue,
    ::testing::Values(
        DataCase{"Accepted", kGood, nullptr},
        DataCase{"ArgumentsOneCellPointed", {"G1", "", ""}, MessageUtf8(Msg::kDataTooShort)},
        DataCase{"ArgumentsOneCellTypedAsBlock", {"G1", "A1:A1"}, MessageUtf8(Msg::kDataTooShort)},
        DataCase{"ArgumentsTwoByTwo", {"G1", "A1:B2"}, MessageUtf8(Msg::kNotRowOrColumn)},
        // The shape of a later block is checked before its length.
        DataCase{"LowerOneCell", {"G1", "A1:A3", "B1:B1"}, MessageUtf8(Msg::kDataTooShort)},
        DataCase{"AccuracyTwoByTwo",
                 {"G1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:F2"},
                 MessageUtf8(Msg::kNotRowOrColumn)},
        DataCase{"RowBoundsForColumnArguments",
                 {"G1", "A1:A2", "B4:C4", "C1:C2", "E4:D4", "E1:E2", "0"},
                 nullptr},
        DataCase{
            "ArgumentsInARow", {"G1", "A1:D1", "A2:D2", "A3:D3", "A4:D4", "E1:E4", "-1"}, nullptr},
        DataCase{"StartOneLonger",
                 {"G1", "A1:A2", "B1:B2", "C1:C3"},
                 MessageUtf8(Msg::kDataLengthsDiffer)},
        DataCase{"UpperShorter",
                 {"G1", "A1:A3", "B1:B3", "C1:C3", "D1:D2"},
                 MessageUtf8(Msg::kDataLengthsDiffer)},
        DataCase{"FunctionInsideArguments",
                 {"G1", "G1:G2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "1"},
                 MessageUtf8(Msg::kDataOverlap)},
        DataCase{"TwoBlocksShareACell",
                 {"G1", "A1:A2", "B1:B2", "C1:C2", "B2:B3", "E1:E2", "1"},
                 MessageUtf8(Msg::kDataOverlap)},
        DataCase{"EmptyCellInABlock",
                 {"G1", "A1:A2", "B1:B2", "C1:C2", "H1:H2", "E1:E2", "1"},
                 MessageUtf8(Msg::kNumbersOrFormulas)},
        DataCase{"TextFunctionCell",
                 {"H3", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "1"},
                 MessageUtf8(Msg::kNumbersOrFormulas)},
        DataCase{"EmptyFunctionCell",
                 {"H2", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "1"},
                 MessageUtf8(Msg::kNumbersOrFormulas)},
        // Text and empty cells are never marked, so sharing only them is a
        // content fault, not an overlap.
        DataCase{"ShareOnlyTextAndEmpty",
                 {"G1", "A1:A2", "H2:H3", "C1:C2", "H2:H3", "E1:E2", "1"},
                 MessageUtf8(Msg::kNumbersOrFormulas)},
        // An overlap is reported before a content fault found earlier.
        DataCase{"OverlapBeatsContent",
                 {"G1", "A1:A2", "H1:H2", "C1:C2", "C2:C3", "E1:E2", "1"},
                 MessageUtf8(Msg::kDataOverlap)},
        DataCase{
            "NumberAsFunction", {"A4", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "1"}, nullptr},
        DataCase{"FormulasInEveryBlock",
                 {"G1", "A1:A2", "I1:I2", "C1:C2", "D1:D2", "E1:E2", "1"},
                 nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// Positions are column first, so G1 is {7, 1}. Corners given backwards are put in order: A2:A1 is
// stored as A1 to A2, and E4:D4 as {4, 4} to {5, 4}. Lower-case letters are taken, and the
// accuracy may be negative.
TEST_F(OptimizeTest, AcceptedBindingHoldsNormalisedPositionsAndTheAccuracy) {
  FillModel(*this);
  Answer({"g1", "A2:A1", "B1:B2", "C1:C2", "E4:D4", "E1:E2", "-2.5e-3"});
  optimize::ProblemBinding problem;
  ASSERT_TRUE(optimize::DataCommand(ui, problem));
  EXPECT_EQ(problem.functionCell, (CellPos{7, 1}));
  EXPECT_EQ(problem.argBlock, (CellBlock{{1, 1}, {1, 2}}));
  EXPECT_EQ(problem.upperBlock, (CellBlock{{4, 4}, {5, 4}}));
  EXPECT_EQ(problem.argCount, 2);
  EXPECT_EQ(problem.nmAccuracy, -2.5e-3L);
}

// A whole column: 24 arguments, or 25 with 6-byte reals; the work storage
// takes them all.
TEST_F(OptimizeTest, LongestArgumentBlockIsAWholeColumn) {
  // The length comes from the build variant, so the test follows whichever row count is compiled
  // in.
  const int column = platform::Variant::kRows;
  const std::string last = std::to_string(column);
  // All five blocks need numbers in every row, or the content check would refuse them before the
  // length mattered.
  for (const char* col : {"A", "B", "C", "D", "E"})
    for (int row = 1; row <= column; ++row) Put(std::string(col) + std::to_string(row), "1");
  Put("F1", "SUM(A1:A" + last + ")");
  Answer({"F1", "A1:A" + last, "B1:B" + last, "C1:C" + last, "D1:D" + last, "E1:E" + last, "1"});
  optimize::ProblemBinding problem;
  ASSERT_TRUE(optimize::DataCommand(ui, problem));
  EXPECT_EQ(problem.argCount, column);
  search::SearchWork* work = nullptr;
  // PrepareSearch has to come first, since it sets the work pointer that LoadProblem then fills.
  ASSERT_TRUE(optimize::PrepareSearch(ui, engine, problem, work));
  ASSERT_TRUE(optimize::LoadProblem(ui, problem, *work));
  // The last argument's entry, at index column - 1, shows that loading reached the end of the
  // longest block.
  EXPECT_EQ(work->bitCount[column - 1], 1);
  // Released only after the last look at the work storage.
  engine.ReleaseTranslation();
}

// The rejected text stays on the line after F9, so typing 3 appends to "1e" and makes "1e3", which
// is 1000.
TEST_F(OptimizeTest, AccuracyNumberIsCorrectedAfterItsComplaint) {
  FillModel(*this);
  Answer({"G1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "1e"});
  Keys({key::kF9});
  Answer({"3"});  // the line is edited again: 1e3
  RecordMessages();
  optimize::ProblemBinding problem;
  ASSERT_TRUE(optimize::DataCommand(ui, problem));
  EXPECT_TRUE(Showed(MessageUtf8(Msg::kNotAReal)));
  EXPECT_EQ(problem.nmAccuracy, 1000.0L);
}

TEST_F(OptimizeTest, DataAsksInOrderWithItsOwnTexts) {
  FillModel(*this);
  std::vector<std::string> prompts;
  // The hook fires for each key, so one prompt is seen many times; a row is stored only when it
  // differs from the last one stored.
  console.onRead = [this, &prompts](int) {
    std::string row = screen.RowText(2);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
    // erased and an empty string remains.
    row.erase(row.find_last_not_of(' ') + 1);
    if (prompts.empty() || prompts.back() != row) prompts.push_back(row);
  };
  for (const char* line : kGood) Answer({line});
  optimize::ProblemBinding problem;
  ASSERT_TRUE(optimize::DataCommand(ui, problem));
  // Thirteen prompts: two for the function cell, two for each of the five blocks and one for the
  // accuracy. The prompts of a pair both appear during a single typed answer, because the text
  // changes once typing begins.
  const std::vector<std::string> want = {
      Cp("Значение минимизируемой функции. Укажите или введите координату клетки"),
      Cp("Значение минимизируемой функции. Вводите координату клетки"),
      Cp("Аргументы минимизируемой функции. Введите координату первой клетки блока:"),
      Cp("Аргументы минимизируемой функции. Введите через двоеточие координаты клетки начала и "
         "конца блока:"),
      Cp("Нижняя граница аргум. минимизир. функции. Введите координату первой клетки блока:"),
      Cp("Нижняя граница аргум. минимизир. функции. Введите через двоеточие координаты клетки "
         "начала и конца блока:"),
      Cp("Начальное приближение минимизир. функции. Введите координату первой клетки блока:"),
      Cp("Начальное приближение минимизир. функции. Введите через двоеточие координаты клетки "
         "начала и конца блока:"),
      Cp("Верхняя граница аргум. минимиз. функции. Введите координату первой клетки блока:"),
      Cp("Верхняя граница аргум. минимиз. функции. Введите через двоеточие координаты клетки "
         "начала и конца блока:"),
      Cp("Параметры точности аргументов. Введите координату первой клетки блока:"),
      Cp("Параметры точности аргументов. Введите через двоеточие координаты клетки начала и конца "
         "блока:"),
      Message(Msg::kDataNmAccuracy),
  };
  // Row 2 holds 80 characters: the longest prompts are cut there.
  std::vector<std::string> wantOnRow;
  for (std::string p : want) {
    // The min keeps resize from lengthening a short prompt with null characters. Trimming comes
    // after the cut, since the cut may leave a blank at the end that the recorded row no longer
    // has.
    p.resize(std::min<std::size_t>(p.size(), 80));
    p.erase(p.find_last_not_of(' ') + 1);
    wantOnRow.push_back(p);
  }
  EXPECT_EQ(prompts, wantOnRow);
}

class DataEsc : public ::testing::TestWithParam<int> {};

// Esc at the k-th prompt ends the command with nothing shown.
TEST_P(DataEsc, EndsWithoutAMessage) {
  OptimizeRig rig;
  FillModel(rig);
  // The first k answers are given, so Esc meets prompt k counted from zero: 0 is the function cell
  // and 6 the accuracy number.
  for (int i = 0; i < GetParam(); ++i) rig.Answer({kGood[static_cast<std::size_t>(i)]});
  rig.Keys({key::kEsc});
  optimize::ProblemBinding problem;
  EXPECT_FALSE(optimize::DataCommand(rig.ui, problem));
  // Unlike a refusal, leaving by Esc rings no bell and needs no F9 to dismiss anything.
  EXPECT_EQ(rig.console.Bells(), 0);
  EXPECT_EQ(rig.console.Pending(), 0u);
}

// Range leaves out its upper end, so k runs from 0 to 6 and stays within kGood.
INSTANTIATE_TEST_SUITE_P(Prompts, DataEsc, ::testing::Range(0, 7));

TEST_F(OptimizeTest, PointedBlocksMoveTheCursorAndStayAccepted) {
  FillModel(*this);
  // Point at G1, then A1 to A2 with the arrows, the rest typed.
  Keys({key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kEnter});
  // Home brings the cursor from G1 back to column A. The first Enter fixes A1 as the start of the
  // block, and Down with the second Enter takes A2 as its end.
  Keys({key::kHome, key::kEnter, key::kDown, key::kEnter});
  Answer({"B1:B2", "C1:C2", "D1:D2", "E1:E2", "1"});
  optimize::ProblemBinding problem;
  ASSERT_TRUE(optimize::DataCommand(ui, problem));
  EXPECT_EQ(problem.functionCell, (CellPos{7, 1}));
  EXPECT_EQ(problem.argBlock, (CellBlock{{1, 1}, {1, 2}}));
  // The cursor rests on A2, the last cell pointed at; the blocks typed afterwards do not move it.
  EXPECT_EQ(ui.view.curCol, 1);
  EXPECT_EQ(ui.view.curRow, 2);
}

}  // namespace
