/*
 * Packs a table into a flat byte image, puts such an image back, and keeps the list of steps whose
 * states hold those images. SaveImage and RestoreImage must agree on the byte layout, which
 * ContentsSnapshot sets for all but the trailer. In the history, steps below done_ are applied and
 * the rest can be redone; Undo and Redo only move that index and hand out the step, leaving the
 * sheet to the caller.
 */
#include "sheet/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sheet {
namespace {

void PutWord(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// Inverse of PutWord, low byte first. The unsigned casts keep a byte of 0x80 or more from
// sign-extending over the other half.
std::uint16_t Word(std::string_view in, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                    (static_cast<unsigned char>(in[at + 1]) << 8));
}

constexpr std::size_t kTrailer = kImageTrailer;  // extent and modes after the contents

std::size_t StateBytes(const TableState& s) { return s.image.size() + s.name.size(); }

}  // namespace

std::string SaveImage(const Sheet& s) {
  std::string out = ContentsSnapshot(s, kTrailer);
  PutWord(out, s.usedCols);
  PutWord(out, s.usedRows);
  out.push_back(s.autoCalc ? 1 : 0);
  out.push_back(s.formDisplay ? 1 : 0);
  return out;
}

bool RestoreImage(Sheet& s, std::string_view image) {
  if (image.size() < kTrailer) return false;
  const std::string_view contents = image.substr(0, image.size() - kTrailer);
  // The records' total first: a refusal halfway would lose the table.
  std::size_t need = 0, at = 0;
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    ++at;
    for (std::uint16_t r = 1; r <= kRows; ++r) {
      // A record length running past the end is caught here on the next cell or by the final size
      // comparison, before anything is copied.
      if (at + 2 > contents.size()) return false;  // a damaged image
      const std::size_t size = static_cast<unsigned char>(contents[at + 1]);
      need += size;
      at += 2 + size;
    }
  }
  std::size_t held = 0;
  for (std::uint16_t c = 1; c <= kCols; ++c)
    for (std::uint16_t r = 1; r <= kRows; ++r)
      if (s.cells[c][r] != nullptr) held += s.cells[c][r]->Size();
  // Bytes now held count as available because they are freed first: 100 free and 300 held can take
  // an image needing 350.
  if (at != contents.size() || need > s.heap.Free() + held) return false;

  // Every record given back before any is taken: taken in turn, the new
  // ones could pass the budget while old ones further on are still held.
  for (std::uint16_t c = 1; c <= kCols; ++c)
    for (std::uint16_t r = 1; r <= kRows; ++r) FreeCell(s, c, r);
  at = 0;
  for (std::uint16_t c = 1; c <= kCols; ++c) {
    s.width[c] = static_cast<std::uint8_t>(contents[at++]);
    for (std::uint16_t r = 1; r <= kRows; ++r) {
      s.format[c][r] = static_cast<std::uint8_t>(contents[at]);
      const std::size_t size = static_cast<unsigned char>(contents[at + 1]);
      at += 2;
      if (size == 0) continue;
      void* block = s.heap.Allocate(size);
      std::memcpy(block, contents.data() + at, size);
      s.cells[c][r] = static_cast<CellRecord*>(block);
      at += size;
    }
  }
  const std::string_view trailer = image.substr(contents.size());
  s.usedCols = Word(trailer, 0);
  s.usedRows = Word(trailer, 2);
  s.autoCalc = trailer[4] != 0;
  s.formDisplay = trailer[5] != 0;
  return true;
}

// Record subtracts this same figure when a step goes, so a stored step's strings must keep their
// size.
std::size_t HistoryStep::Bytes() const {
  return sizeof(HistoryStep) + what.size() + StateBytes(before) + StateBytes(after);
}

void History::Record(HistoryStep step) {
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  bytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  ++recorded_;
  done_ = steps_.size();
  // Even the new step may go: with a bound of 0 the list empties and bytes_ returns to 0, which
  // ends the loop. All steps are applied here, so done_ cannot drop below zero.
  while (bytes_ > bound_) {
    bytes_ -= steps_.front().Bytes();
    steps_.pop_front();
    --done_;
  }
}

const HistoryStep* History::Undo() {
  if (done_ == 0) return nullptr;
  return &steps_[--done_];
}

const HistoryStep* History::Redo() {
  if (done_ == steps_.size()) return nullptr;
  return &steps_[done_++];
}

// Position p is the state between step p - 1 and step p.
void History::SetModified(std::size_t position, bool modified) {
  // A state between two steps is stored twice, so both copies must change; either end of the list
  // has one.
  if (position > 0) steps_[position - 1].after.modified = modified;
  if (position < steps_.size()) steps_[position].before.modified = modified;
}

void History::MarkSaved() {
  SetModified(done_, false);
  // A replacing step ends the walk because the state beyond it belongs to another table. With
  // done_ = 1 and the third step a Load, position 2 is marked and position 3 left alone.
  for (std::size_t p = done_ + 1; p <= steps_.size() && !steps_[p - 1].replacesTable; ++p)
    SetModified(p, true);
  for (std::size_t p = done_; p > 0 && !steps_[p - 1].replacesTable; --p) SetModified(p - 1, true);
}

}  // namespace sheet
