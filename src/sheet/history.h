#pragma once
// The undo history: whole states of the table, before and after each
// change, held in ordinary memory beside the accounted heap (it never
// changes the free-memory figure and never makes a command fail). The
// sheet is small, so a state is its whole image; past the history's bound
// the oldest steps go.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "sheet/sheet.h"

namespace sheet {

// Every record, format, width, the extent and the two modes as bytes: the
// table's ContentsSnapshot, then a trailer of this many bytes.
inline constexpr std::size_t kImageTrailer = 6;
std::string SaveImage(const Sheet& s);
// Puts an image back: every record freed, the image's records taken from
// the heap. False, with the sheet untouched, when the heap could not hold
// them (nothing else holds heap memory between commands, so a state the
// sheet once had always fits).
bool RestoreImage(Sheet& s, std::string_view image);

// One state of the table as a step keeps it.
struct TableState {
  std::string image;  // SaveImage
  std::string name;   // the table's file name (CP866): Load and Clear restore it
  bool modified = false;
  std::uint16_t col = 1, row = 1;         // the cursor
  std::uint16_t leftCol = 1, topRow = 1;  // the window on the sheet
};

struct HistoryStep {
  std::string what;            // the command, as the message line names it (CP866)
  bool replacesTable = false;  // Load, Clear: the table's name goes with it
  TableState before, after;
  std::size_t Bytes() const;
};

class History {
 public:
  static constexpr std::size_t kDefaultBound = std::size_t{16} << 20;

  explicit History(std::size_t bound = kDefaultBound) : bound_(bound) {}

  // A new change: the steps undone before it are dropped; past the bound
  // the oldest steps go (a bound of 0 keeps none). A step of the largest
  // table is some 60 KB, so the default bound keeps hundreds.
  void Record(HistoryStep step);
  // The step to undo (its `before` is the state to put back) and the one
  // to redo (its `after`); nullptr when there is none. They do not move:
  // a state that cannot be put back leaves its step where it is.
  const HistoryStep* NextUndo() const { return done_ == 0 ? nullptr : &steps_[done_ - 1]; }
  const HistoryStep* NextRedo() const { return done_ == steps_.size() ? nullptr : &steps_[done_]; }
  // The same steps, moving along past them: their state is back.
  const HistoryStep* Undo();
  const HistoryStep* Redo();
  // The table was saved as it stands: that state is unmodified, the other
  // states of the same table (up to a Load or Clear either way) modified.
  void MarkSaved();

  std::size_t Steps() const { return steps_.size(); }
  std::size_t Undoable() const { return done_; }
  std::size_t Bytes() const { return bytes_; }
  // The step recorded last, or nullptr.
  const HistoryStep* Newest() const { return steps_.empty() ? nullptr : &steps_.back(); }
  // Steps recorded since the start, dropped ones included.
  std::size_t Recorded() const { return recorded_; }

 private:
  void SetModified(std::size_t position, bool modified);

  std::size_t bound_;
  std::deque<HistoryStep> steps_;
  std::size_t done_ = 0;  // steps applied: steps_[done_] is the next redo
  std::size_t bytes_ = 0;
  std::size_t recorded_ = 0;
};

}  // namespace sheet
