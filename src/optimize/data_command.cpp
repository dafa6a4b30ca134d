#include "optimize/data_command.h"

#include <array>
#include <bitset>
#include <string>

#include "commands/point.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"

namespace optimize {

using platform::Message;
using platform::Msg;
namespace {

using sheet::CellBlock;
using sheet::CellPos;

// Asks for one block and checks its shape; `wanted` 0 takes any length of
// 2 or more (the argument block), otherwise the block must have that many.
bool AskBlock(ui::Ui& ui, Msg title, int wanted, CellBlock& block) {
  if (!commands::PointBlock(ui, Message(title), block)) return false;
  const bool oneColumn = block.first.col == block.last.col;
  const bool oneRow = block.first.row == block.last.row;
  if (!oneColumn && !oneRow) {
    ui::ShowError(ui, Message(Msg::kNotRowOrColumn));
    return false;
  }
  const int length = BlockLength(block);
  if (length < 2) {
    ui::ShowError(ui, Message(Msg::kDataTooShort));
    return false;
  }
  if (wanted != 0 && length != wanted) {
    ui::ShowError(ui, Message(Msg::kDataLengthsDiffer));
    return false;
  }
  return true;
}

// The visited marks of the cell check, kept beside the sheet so that no
// record is touched.
class Marks {
 public:
  // Visits one position: a number or formula cell is marked (a second
  // visit is an overlap); anything else is a content fault.
  void Visit(const sheet::Sheet& sheet, CellPos pos) {
    const sheet::CellRecord* rec = sheet::CellAt(sheet, pos.col, pos.row);
    if (rec == nullptr || rec->IsText()) {  // CellAt is null outside the sheet too
      content = true;
      return;
    }
    if (marked_[pos.col][pos.row]) overlap = true;
    marked_[pos.col][pos.row] = true;
  }
  void VisitBlock(const sheet::Sheet& sheet, const CellBlock& block) {
    const int n = BlockLength(block);
    for (int i = 1; i <= n; ++i) Visit(sheet, BlockCell(block, i));
  }

  bool overlap = false;
  bool content = false;

 private:
  std::array<std::bitset<sheet::kRows + 1>, sheet::kCols + 1> marked_{};
};

}  // namespace

BindingCellsResult CheckBindingCells(const sheet::Sheet& sheet, const ProblemBinding& problem) {
  Marks marks;
  marks.Visit(sheet, problem.functionCell);
  for (const CellBlock* block : {&problem.argBlock, &problem.lowerBlock, &problem.startBlock,
                                 &problem.upperBlock, &problem.accuracyBlock})
    marks.VisitBlock(sheet, *block);
  if (marks.overlap) return BindingCellsResult::kShared;
  if (marks.content) return BindingCellsResult::kNotNumbers;
  return BindingCellsResult::kOk;
}

bool DataCommand(ui::Ui& ui, ProblemBinding& problem) {
  if (!commands::PointCell(ui, Message(Msg::kDataFunction), problem.functionCell)) return false;
  if (!AskBlock(ui, Msg::kDataArguments, 0, problem.argBlock)) return false;
  const int n = BlockLength(problem.argBlock);
  problem.argCount = static_cast<std::uint16_t>(n);
  if (!AskBlock(ui, Msg::kDataLower, n, problem.lowerBlock)) return false;
  if (!AskBlock(ui, Msg::kDataStart, n, problem.startBlock)) return false;
  if (!AskBlock(ui, Msg::kDataUpper, n, problem.upperBlock)) return false;
  if (!AskBlock(ui, Msg::kDataAccuracy, n, problem.accuracyBlock)) return false;
  ui::ShowPrompt(ui, Message(Msg::kDataNmAccuracy));
  if (!ui::AskReal(ui, problem.nmAccuracy)) return false;
  switch (CheckBindingCells(ui.sheet, problem)) {
    case BindingCellsResult::kOk: return true;
    case BindingCellsResult::kShared: ui::ShowError(ui, Message(Msg::kDataOverlap)); break;
    case BindingCellsResult::kNotNumbers:
      ui::ShowError(ui, Message(Msg::kNumbersOrFormulas));
      break;
  }
  return false;
}

}  // namespace optimize
