/*
 * Asks whether and how to trace a search, then settles the file. The answers run in a fixed order,
 * and Esc at any of them ends the command. The file is prepared only after its name is known, and
 * just an existing one leads to the last question.
 */
#include "optimize/ask_trace.h"

#include "platform/messages.h"
#include "ui/prompts.h"

namespace optimize {

using platform::Message;
using platform::Msg;
namespace {}  // namespace

// The file-name editor scrolls, so the proposed name is offered whole, however
// deep the start directory: a name cut to the line would be another file.
std::string ProposedTraceName(const files::FileState& files) {
  std::string name = search::DefaultTraceName(files.startDirectory, files.tableName);
  if (name.size() <= ui::kMaxFileName) return name;
  return search::DefaultTraceName("", files.tableName);
}

bool AskTrace(ui::Ui& ui, const files::FileState& files, search::TraceMode& mode,
              std::string& name, bool& created) {
  // Set before the first prompt, so that an early Esc leaves no values from an earlier search.
  mode = search::TraceMode::kNone;
  created = false;
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(Msg::kTraceToFile), answer)) return false;
  if (answer == 'Y') {
    if (!ui::AskYesNo(ui, Message(Msg::kTraceSteps), answer)) return false;
    mode = answer == 'Y' ? search::TraceMode::kSteps : search::TraceMode::kResults;
  }
  if (mode == search::TraceMode::kNone) return true;

  const std::string proposed = ProposedTraceName(files);
  name = proposed;
  ui::ShowPrompt(ui, Message(Msg::kEnterFileName));
  if (!ui::EditLongLine(ui, name, "", ui::kMaxFileName)) return false;
  if (name.empty()) name = proposed;

  switch (search::PrepareTraceFile(name)) {
    case search::TraceOpenResult::kCreated: created = true; return true;
    case search::TraceOpenResult::kCannotOpen:
      ui::ShowError(ui, Message(Msg::kCannotOpenFile));
      return false;
    case search::TraceOpenResult::kExisting: break;
  }
  // `created` stays false here, so the search does not take the user's existing file for its own
  // and remove it.
  return ui::AskYesNo(ui, Message(Msg::kTraceAppend), answer) && answer == 'Y';
}

}  // namespace optimize
