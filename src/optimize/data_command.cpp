#include "optimize/data_command.h"

#include <array>
#include <bitset>
#include <string>

#include "commands/point.h"
#include "platform/cp866.h"
#include "sheet/sheet.h"
#include "ui/prompts.h"

namespace optimize {
namespace {

using commands::CellBlock;
using commands::CellPos;

std::string Cp(const char* utf8) { return platform::FromUtf8(utf8); }

// Asks for one block and checks its shape; `wanted` 0 takes any length of
// 2 or more (the argument block), otherwise the block must have that many.
bool AskBlock(ui::Ui& ui, const char* title, int wanted, CellBlock& block) {
  if (!commands::PointBlock(ui, Cp(title), block)) return false;
  const bool oneColumn = block.first.col == block.last.col;
  const bool oneRow = block.first.row == block.last.row;
  if (!oneColumn && !oneRow) {
    ui::ShowError(ui, Cp("Блок должен соответствовать одному столбцу или строке."));
    return false;
  }
  const int length = BlockLength(block);
  if (length < 2) {
    ui::ShowError(ui, Cp("Блок данных должен содержать не менее двух клеток."));
    return false;
  }
  if (wanted != 0 && length != wanted) {
    ui::ShowError(ui, Cp("Блоки должны иметь одинаковую длину."));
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

const char* CheckBindingCells(const sheet::Sheet& sheet, const ProblemBinding& problem) {
  Marks marks;
  marks.Visit(sheet, problem.functionCell);
  for (const CellBlock* block : {&problem.argBlock, &problem.lowerBlock, &problem.startBlock,
                                 &problem.upperBlock, &problem.accuracyBlock})
    marks.VisitBlock(sheet, *block);
  if (marks.overlap) return "Разные блоки данных не должны иметь общих клеток.";
  if (marks.content) return "Блоки должны содержать числа или формулы.";
  return nullptr;
}

bool DataCommand(ui::Ui& ui, ProblemBinding& problem) {
  if (!commands::PointCell(ui, Cp("Значение минимизируемой функции. "), problem.functionCell))
    return false;
  if (!AskBlock(ui, "Аргументы минимизируемой функции. ", 0, problem.argBlock)) return false;
  const int n = BlockLength(problem.argBlock);
  problem.argCount = static_cast<std::uint16_t>(n);
  if (!AskBlock(ui, "Нижняя граница аргум. минимизир. функции. ", n, problem.lowerBlock))
    return false;
  if (!AskBlock(ui, "Начальное приближение минимизир. функции. ", n, problem.startBlock))
    return false;
  if (!AskBlock(ui, "Верхняя граница аргум. минимиз. функции. ", n, problem.upperBlock))
    return false;
  if (!AskBlock(ui, "Параметры точности аргументов. ", n, problem.accuracyBlock)) return false;
  ui::ShowPrompt(ui, Cp("Введите значение числа точности решения переменных алгоритма Нелдера-Мида."));
  if (!ui::AskReal(ui, problem.nmAccuracy)) return false;
  if (const char* refusal = CheckBindingCells(ui.sheet, problem)) {
    ui::ShowError(ui, Cp(refusal));
    return false;
  }
  return true;
}

}  // namespace optimize
