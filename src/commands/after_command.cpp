#include "commands/after_command.h"

#include <utility>

#include "commands/table_step.h"
#include "formula/engine.h"
#include "ui/prompts.h"
#include "ui/status_area.h"

namespace commands {

void ShowAfterwards(ui::Ui& ui, std::string text) { ui.closingErrors.push_back(std::move(text)); }

void FinishCommand(ui::Ui& ui, CommandFlags flags, ChangeResult result, bool wasModified,
                   TableStep* step) {
  if ((flags & kSameContentsIsNoChange) != 0 && step != nullptr && result != ChangeResult::kUnchanged) {
    if (!step->ContentsChanged())
      result = ChangeResult::kUnchanged;
    else
      step->Forget();  // what follows changes it further: the flag, the values
  }
  const bool changed = result != ChangeResult::kUnchanged;
  if ((flags & kChangesTable) != 0) ui.sheet.modified = wasModified || changed;
  const bool recalculate = (flags & kRecalculates) != 0 ||
                           ((flags & kRecalculatesUnderAutoCalc) != 0 && ui.sheet.autoCalc);
  if (result == ChangeResult::kChanged && recalculate) ui.engine.RecalculateTable();
  if ((flags & kShowsFreeMemory) != 0) ui::ShowFreeMemory(ui);
  // Taken first: an error may end the run with the key script.
  std::vector<std::string> errors = std::move(ui.closingErrors);
  ui.closingErrors.clear();
  // The message waits over the cursor cell as the command left it, not
  // over a prompt or the contents it had before.
  if (!errors.empty()) ui::ShowCellInfo(ui);
  for (const std::string& text : errors) ui::ShowError(ui, text);
}

}  // namespace commands
