/*
 * Matches by scanning every row, so table order cannot affect the result.
 */
#include "formula/function_table.h"

namespace formula {

const FunctionEntry* MatchFunctionName(std::string_view text) {
  const FunctionEntry* best = nullptr;
  // For "SQRT(4)", the later, shorter SQR cannot replace SQRT.
  for (const FunctionEntry& f : kFunctions)
    if ((best == nullptr || f.name.size() > best->name.size()) && text.starts_with(f.name))
      best = &f;
  return best;
}

}  // namespace formula
