#pragma once
// The sheet's integrity check: everything that must hold of the cell store
// between two commands, checked in one place. The random-key and fuzz suites
// call it after every command, and so does the key loop of a debug build,
// so a fault shows at the command that made it.
//
// What it checks:
//   - the used extent lies in the sheet and covers every cell;
//   - every record is of a known kind, its error mark byte 0 or 1, its text
//     at most 79 characters, its value (number, formula) finite;
//   - no record stands at two positions;
//   - the spill marks are exactly where the texts put them (only on empty
//     cells, see sheet/spill.h);
//   - every column width is one the Width command can set;
//   - the heap holds exactly the cell records (plus what the caller says it
//     holds besides them).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "sheet/sheet.h"

namespace sheet {

// What the check found, one line per fault ("B3: outside the used extent");
// empty when the sheet holds together.
using IntegrityProblems = std::vector<std::string>;

// `otherHeapUse`: the bytes the heap holds for anything but cell records
// (a kept translation, search work storage, chart buffers).
IntegrityProblems CheckIntegrity(const Sheet& s, const platform::Heap& heap,
                                 std::size_t otherHeapUse = 0);

}  // namespace sheet
