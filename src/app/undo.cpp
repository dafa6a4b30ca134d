#include "app/undo.h"

#include <string>
#include <utility>

#include "app/session_state.h"
#include "commands/table_step.h"
#include "platform/messages.h"
#include "ui/status_area.h"

namespace app {
namespace {

using platform::Message;
using platform::Msg;

// What undo or redo did stands on the message line until the next key.
void ShowNotice(Session& s, std::string text) { ui::ShowNotice(s.ui, std::move(text), 18); }

// Puts the state of `step` back: its `before` for undo, its `after` for redo.
bool PutBack(Session& s, const sheet::HistoryStep& step, bool redo) {
  const sheet::TableState& state = redo ? step.after : step.before;
  if (!commands::PutState(s.ui, state)) return false;
  if (step.replacesTable) s.files.tableName = state.name;
  return true;
}

// The history moves past a step only once its state is back: one that
// could not be put back stays the next to try.
void Move(Session& s, bool redo) {
  sheet::History& history = s.ui.history;
  const sheet::HistoryStep* step = redo ? history.NextRedo() : history.NextUndo();
  if (step == nullptr) {
    ShowNotice(s, Message(redo ? Msg::kRedoNothing : Msg::kUndoNothing));
    return;
  }
  if (!PutBack(s, *step, redo)) {
    ShowNotice(s, Message(Msg::kUndoNoRoom));
    return;
  }
  ShowNotice(s, Message(redo ? Msg::kRedone : Msg::kUndone) + step->what);
  if (redo)
    history.Redo();
  else
    history.Undo();
}

}  // namespace

void UndoStep(Session& s) { Move(s, false); }
void RedoStep(Session& s) { Move(s, true); }

}  // namespace app
