#pragma once
// Changes as steps of the undo history, and the states they put back. The
// dispatcher makes every command that may change the table one step; a
// change made elsewhere (a point put into the cells from a window of its
// own) is made one the same way:
//
//   commands::TableStep step(ui);   // the table as it stands
//   ... change the cells ...
//   step.Record("Name");            // one step, when anything changed
//
// Whoever must know whether the table changed asks the step (Changed,
// ContentsChanged) rather than taking images of its own.
#include <optional>
#include <string>
#include <utility>

#include "sheet/history.h"
#include "ui/ui.h"

namespace commands {

// The table as it stands, with its file name `name` (CP866).
sheet::TableState CaptureState(const ui::Ui& ui, std::string name = {});

class TableStep {
 public:
  explicit TableStep(ui::Ui& ui, std::string name = {})
      : ui_(ui), before_(CaptureState(ui, std::move(name))) {}

  // Whether the table now differs from the one taken: anywhere in its
  // image (cells, formats, widths, extent, modes), or in what
  // sheet::ContentsSnapshot holds (cells, formats, widths). The table is
  // taken and compared once, at the first question or by Record, which
  // keeps that state and answer: ask after the command's last change.
  bool Changed() { return Compare().image; }
  bool ContentsChanged() { return Compare().contents; }
  // The answer no longer holds: the table is changed further (by the
  // after-work of a command found to have changed it). The next question,
  // or Record, takes it again.
  void Forget() { after_.reset(); }

  // Records the change as one step named `what`; nothing when the table is
  // as it was. `replacesTable` with the file name the table has now (Load,
  // Clear): undoing the step brings the old name back too.
  bool Record(std::string what, bool replacesTable = false, std::string nameNow = {});
  // The table as it was taken has been saved since, as `name` (by the
  // question of Load or Clear).
  void MarkSaved(std::string name) {
    before_.modified = false;
    before_.name = std::move(name);
  }

 private:
  struct Difference {
    bool image = false;     // anywhere in the image
    bool contents = false;  // in its ContentsSnapshot part
  };
  Difference Compare();

  ui::Ui& ui_;
  sheet::TableState before_;
  std::optional<sheet::TableState> after_;  // taken by the first question
  Difference difference_;
};

// Puts a state back as undo and redo do: the table with its values as they
// stood (recalculated as its mode asked), its modified flag, the cursor and
// the window; then the whole screen drawn afresh.
// False when the heap could not hold it: nothing changed then.
bool PutState(ui::Ui& ui, const sheet::TableState& state);

}  // namespace commands
