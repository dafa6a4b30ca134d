#include "app/undo.h"

#include "app/session_state.h"
#include "commands/table_step.h"
#include "platform/messages.h"

namespace app {
namespace {

using platform::Message;
using platform::Msg;

// Puts the state of `step` back: its `before` for undo, its `after` for redo.
bool PutBack(Session& s, const sheet::HistoryStep& step, bool redo) {
  const sheet::TableState& state = redo ? step.after : step.before;
  if (!commands::PutState(s.ui, state)) return false;
  if (step.replacesTable) s.files.tableName = state.name;
  return true;
}

void Move(Session& s, bool redo) {
  sheet::History& history = s.ui.history;
  const sheet::HistoryStep* step = redo ? history.Redo() : history.Undo();
  if (step == nullptr) {
    s.notice = Message(redo ? Msg::kRedoNothing : Msg::kUndoNothing);
    return;
  }
  if (!PutBack(s, *step, redo)) {
    // The step stays where it was, to be tried again.
    if (redo)
      history.Undo();
    else
      history.Redo();
    s.notice = Message(Msg::kUndoNoRoom);
    return;
  }
  s.notice = Message(redo ? Msg::kRedone : Msg::kUndone) + step->what;
}

}  // namespace

void UndoStep(Session& s) { Move(s, false); }
void RedoStep(Session& s) { Move(s, true); }

}  // namespace app
