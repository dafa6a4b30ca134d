#pragma once
// Ctrl+Z and Ctrl+Y in the key loop: the last change taken back, the last
// change taken back made again. The message line of the next pass says
// which command it was, or that there is none.
namespace app {

struct Session;

void UndoStep(Session& s);
void RedoStep(Session& s);

}  // namespace app
