#pragma once
// The trace questions at the start of a search: whether to trace, whether
// with every step, the file's name, and whether to extend a file that
// exists already.
#include <string>

#include "files/table_commands.h"
#include "search/trace.h"
#include "ui/ui.h"

namespace optimize {

// False ends the command without a search (Esc, N to extending an
// existing file, or a file that can be neither extended nor created). On
// true `mode` says what to write and, unless it is kNone, `name` (CP866)
// names a file that exists and can be appended to. An empty name falls
// back to the proposed one. `created` tells whether the file is new, made
// empty by this question (the search removes it again if it writes nothing).
bool AskTrace(ui::Ui& ui, const files::FileState& files, search::TraceMode& mode,
              std::string& name, bool& created);

// The name the prompt proposes, fitted to the 79 characters of the line: a
// start directory too long for it is left out, the name then standing
// for the same file in the current directory.
std::string ProposedTraceName(const files::FileState& files);

}  // namespace optimize
