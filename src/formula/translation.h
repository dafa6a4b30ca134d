#pragma once
// The translation: one linear instruction list recorded while every formula
// of the table is evaluated, plus the three lists its operands point into.
// Constants, references and function numbers are interned (an equal one
// reuses its element); instructions are never shared and run in the order
// they were appended.
//
// Every element is accounted on the heap with the size of its element as
// the small-heap layout has it (fields in order, 4-byte links), so the
// free-memory figure shrinks exactly as the lists grow. The data itself is
// kept in plain arrays so that the replay reads it without chasing links.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "platform/real.h"
#include "platform/variant.h"
#include "sheet/cell_pos.h"

namespace formula {

using platform::Real;

// Operation codes. 1..24 are the grammar's rule numbers: run that rule's
// action at the stack position and push its result.
enum class Opcode : std::uint16_t {
  kAdd = 1,            // E -> E + T
  kSubtract = 2,       // E -> E - T
  kMultiply = 4,       // T -> T * F
  kDivide = 5,         // T -> T / F
  kPower = 7,          // F -> X ^ F
  kNegate = 9,         // X -> - Y
  kCellValue = 13,     // Z -> reference
  kParentheses = 14,   // Z -> ( E )
  kScalar = 16,        // Z -> scalar-name ( E )
  kBlock = 17,         // Z -> block-name ( reference : reference )
  kIf = 18,            // Z -> scalar-name ( E , reference , reference )
  kTransm = 19,        // whole formulas: whole-formula function (code - 18)
  kMulmat = 20,
  kWhole3 = 21,
  kWhole4 = 22,
  kWhole5 = 23,
  kWhole6 = 24,
  kPutConstant = 101,  // the constant operand into the entry at the position
  kPutReference = 102, // the reference operand's row and column into the entry
  kPutFunction = 103,  // the function number operand into the entry
  kStore = 104,        // the entry's value into the cell the reference names
};

// Accounted element sizes: value + link; row, column + link; number + link;
// code, position, operand link + link.
constexpr std::size_t kConstantElementSize = platform::Variant::kValueSize + 4;
constexpr std::size_t kReferenceElementSize = 2 + 2 + 4;
constexpr std::size_t kFunctionElementSize = 2 + 4;
constexpr std::size_t kInstructionElementSize = 2 + 2 + 4 + 4;

struct Instruction {
  Opcode op = Opcode::kAdd;
  std::uint16_t position = 0;  // evaluation stack position, 1 = the bottom entry
  std::uint32_t operand = 0;   // index into the list the code names; unused for 1..24
};

class Translation {
 public:
  explicit Translation(platform::Heap& heap) : heap_(heap) {}
  ~Translation() { Release(); }
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  // Each append takes its elements from the heap; when the heap is short
  // the element is not created, nothing is appended and false comes back
  // (the caller clears its memory-enough flag).
  bool AppendAction(int rule, std::uint16_t position);
  bool AppendConstant(Real value, std::uint16_t position);
  bool AppendReference(std::uint16_t col, std::uint16_t row, std::uint16_t position);
  bool AppendFunction(std::uint16_t number, std::uint16_t position);
  bool AppendStore(std::uint16_t col, std::uint16_t row, std::uint16_t position);

  // Frees every element; a second call finds nothing to free.
  void Release();
  bool Empty() const { return instructions_.empty(); }
  // Heap bytes the elements take (0 once released).
  std::size_t HeapHeld() const;

  const std::vector<Instruction>& Instructions() const { return instructions_; }
  const std::vector<Real>& Constants() const { return constants_; }
  const std::vector<sheet::CellPos>& References() const { return references_; }
  const std::vector<std::uint16_t>& Functions() const { return functions_; }

  // One line per instruction, "code position [operand]": a constant as
  // "#value", a reference as its address, a function number as "F<n>";
  // e.g. {"101 2 #2", "102 4 A1", "13 4", "1 4", "104 2 C1"}.
  std::vector<std::string> Listing() const;

 private:
  bool Account(std::size_t size);
  bool Intern(Real value, std::uint32_t& index);
  bool Intern(std::uint16_t col, std::uint16_t row, std::uint32_t& index);
  bool InternFunction(std::uint16_t number, std::uint32_t& index);
  bool Append(Opcode op, std::uint16_t position, std::uint32_t operand);

  platform::Heap& heap_;
  std::vector<Real> constants_;
  std::vector<sheet::CellPos> references_;
  std::vector<std::uint16_t> functions_;
  std::vector<Instruction> instructions_;
  // The heap blocks that account for the elements above, with their sizes.
  std::vector<std::pair<void*, std::size_t>> blocks_;
};

}  // namespace formula
