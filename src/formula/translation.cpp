/*
 * Stores a recorded formula pass as a list of instructions whose operands are indexes into tables
 * of distinct constants, references and function numbers. The Append methods first find or add the
 * operand, then add the instruction. Each new element is charged to heap_ through Account before
 * it enters its vector, so a refusal leaves that vector unchanged and comes back as false.
 */
#include "formula/translation.h"

#include <cstdio>

#include "sheet/address.h"

namespace formula {

bool Translation::Account(std::size_t size) {
  // The block only stands for the element's size on the heap; the element itself goes into a
  // vector, and nothing is written to the block here.
  void* block = heap_.Allocate(size);
  if (block == nullptr) return false;
  blocks_.emplace_back(block, size);
  return true;
}

// A linear search, paid while recording; replay uses the index directly. A1*A1 thus gives two
// instructions but one reference. On refusal `index` is left as it was.
bool Translation::Intern(Real value, std::uint32_t& index) {
  for (std::size_t i = 0; i < constants_.size(); ++i)
    if (constants_[i] == value) {
      index = static_cast<std::uint32_t>(i);
      return true;
    }
  if (!Account(kConstantElementSize)) return false;
  index = static_cast<std::uint32_t>(constants_.size());
  constants_.push_back(value);
  return true;
}

bool Translation::Intern(std::uint16_t col, std::uint16_t row, std::uint32_t& index) {
  for (std::size_t i = 0; i < references_.size(); ++i)
    if (references_[i].row == row && references_[i].col == col) {
      index = static_cast<std::uint32_t>(i);
      return true;
    }
  if (!Account(kReferenceElementSize)) return false;
  index = static_cast<std::uint32_t>(references_.size());
  references_.push_back({col, row});
  return true;
}

bool Translation::InternFunction(std::uint16_t number, std::uint32_t& index) {
  for (std::size_t i = 0; i < functions_.size(); ++i)
    if (functions_[i] == number) {
      index = static_cast<std::uint32_t>(i);
      return true;
    }
  if (!Account(kFunctionElementSize)) return false;
  index = static_cast<std::uint32_t>(functions_.size());
  functions_.push_back(number);
  return true;
}

bool Translation::Append(Opcode op, std::uint16_t position, std::uint32_t operand) {
  if (!Account(kInstructionElementSize)) return false;
  instructions_.push_back({op, position, operand});
  return true;
}

bool Translation::AppendAction(int rule, std::uint16_t position) {
  // Relies on Opcode values being equal to rule numbers. The operand is unused.
  return Append(static_cast<Opcode>(rule), position, 0);
}

bool Translation::AppendConstant(Real value, std::uint16_t position) {
  std::uint32_t index = 0;
  // The && keeps an instruction from being added with an index that was never assigned. If only
  // the instruction is refused, the constant stays in its table.
  return Intern(value, index) && Append(Opcode::kPutConstant, position, index);
}

bool Translation::AppendReference(std::uint16_t col, std::uint16_t row, std::uint16_t position) {
  std::uint32_t index = 0;
  return Intern(col, row, index) && Append(Opcode::kPutReference, position, index);
}

bool Translation::AppendFunction(std::uint16_t number, std::uint16_t position) {
  std::uint32_t index = 0;
  return InternFunction(number, index) && Append(Opcode::kPutFunction, position, index);
}

bool Translation::AppendStore(std::uint16_t col, std::uint16_t row, std::uint16_t position) {
  std::uint32_t index = 0;
  // Shares the reference table with the operands, so a cell that is both read and stored takes one
  // element.
  return Intern(col, row, index) && Append(Opcode::kStore, position, index);
}

std::size_t Translation::HeapHeld() const {
  std::size_t total = 0;
  for (const auto& [block, size] : blocks_) total += size;
  return total;
}

void Translation::Release() {
  // Each block goes back with the size it was allocated with. Clearing blocks_ makes a second call
  // release nothing, and indexes handed out earlier are void from here on.
  for (auto& [block, size] : blocks_) heap_.Release(block, size);
  blocks_.clear();
  blocks_.shrink_to_fit();
  constants_.clear();
  references_.clear();
  functions_.clear();
  instructions_.clear();
}

std::vector<std::string> Translation::Listing() const {
  std::vector<std::string> lines;
  lines.reserve(instructions_.size());
  for (const Instruction& in : instructions_) {
    // Opcode number, position, then the operand if there is one: the addition in "1+2" reads "1
    // 4".
    std::string line =
        std::to_string(static_cast<int>(in.op)) + " " + std::to_string(in.position);
    switch (in.op) {
      case Opcode::kPutConstant: {
        char buf[64];
        // Ten significant digits, so constants that differ only beyond them look alike in the
        // listing.
        std::snprintf(buf, sizeof buf, " #%.10Lg", platform::Wide(constants_[in.operand]));
        line += buf;
        break;
      }
      case Opcode::kPutReference:
      case Opcode::kStore: {
        const sheet::CellPos& r = references_[in.operand];
        line += " " + sheet::AddressText(r.col, r.row);
        break;
      }
      case Opcode::kPutFunction:
        line += " F" + std::to_string(functions_[in.operand]);
        break;
      default:
        break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace formula
