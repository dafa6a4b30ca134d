#pragma once
// What follows a command: the modified flag, a recalculation, the
// free-memory figure and the errors it left for the settled screen, and
// the step of the undo history it makes. The command reports what it did;
// its row in the command table says which of these follow, and the
// dispatcher carries them out (FinishCommand here, the step with
// commands/table_step.h).
#include "ui/ui.h"

namespace commands {

class TableStep;

// What a command did to the table. Copy Ask ended by Esc at a question
// has emptied a cell, and ends without the recalculation.
enum class ChangeResult { kUnchanged, kChanged, kChangedNoRecalc };

// The after-work a command's row asks for; combined with |.
enum CommandFlag : unsigned {
  kNoAfterWork = 0,
  kChangesTable = 1u << 0,               // a change sets the modified flag
  kRecalculates = 1u << 1,               // a change is followed by a recalculation, AutoCalc or not
  kRecalculatesUnderAutoCalc = 1u << 2,  // the same, under AutoCalc only
  kShowsFreeMemory = 1u << 3,            // the free-memory figure is refreshed, whatever happened
  kRecordsStep = 1u << 4,    // one step of the undo history when the table differs afterwards
  kReplacesTable = 1u << 5,  // Load, Clear: the step takes the table's file name along
  // A change that leaves every cell, format and width as it was is none
  // (no modified flag, no recalculation), as the command's step finds.
  kSameContentsIsNoChange = 1u << 6,
};
using CommandFlags = unsigned;

// The after-work commands share. Copy, Rank, Transform, Delete, Insert and
// Import recalculate whatever AutoCalc says:
constexpr CommandFlags kEditsBlock =
    kChangesTable | kRecalculates | kShowsFreeMemory | kRecordsStep;
// Copy, which may lay cells back as they were (a copy that ends at its
// first cell may have emptied nothing, empty cells laid on empty ones):
constexpr CommandFlags kCopiesBlock = kEditsBlock | kSameContentsIsNoChange;
// Blank and Del:
constexpr CommandFlags kEmptiesCells =
    kChangesTable | kRecalculatesUnderAutoCalc | kShowsFreeMemory | kRecordsStep;
// An entry, Edit, Format and Width (an entry recalculates on its own: New
// Values of the run-time menu stores its line the same way):
constexpr CommandFlags kSetsCells = kChangesTable | kRecordsStep;
// Load and Clear, whose modified flag is their own:
constexpr CommandFlags kReplacesWholeTable = kRecordsStep | kReplacesTable;

// An error shown once the after-work is done, over the recalculated table
// and the new free-memory figure (CP866).
void ShowAfterwards(ui::Ui& ui, std::string text);

// The after-work of one command, in this order: modified flag,
// recalculation, free-memory figure, the errors left for afterwards. With
// kChangesTable the flag is what it was before the command (`wasModified`)
// or set by a change. With kSameContentsIsNoChange the command's `step`
// (taken before it) says whether there was one.
void FinishCommand(ui::Ui& ui, CommandFlags flags, ChangeResult result, bool wasModified,
                   TableStep* step = nullptr);

}  // namespace commands
