/*
 * Walks a formula with the scanner and reports where its cell references stand.
 */
#include "formula/references.h"

#include "formula/scanner.h"

namespace formula {

std::optional<ReferenceSpan> NextReference(std::string_view text, std::size_t from) {
  // `from` should lie between tokens: started at position 2 of "LOG10", the scanner would read G10
  // as a reference.
  Scanner scanner(text, from);
  EvalFlags ignored;
  for (;;) {
    const Token t = scanner.Next(ignored);
    if (t.kind == TokenKind::kEnd) return std::nullopt;
    if (t.kind == TokenKind::kReference) {
      ReferenceSpan r;
      r.start = t.start;
      r.length = t.length;
      r.col = t.col;
      r.row = t.row;
      while (r.letters < r.length && !(text[r.start + r.letters] >= '0' &&
                                       text[r.start + r.letters] <= '9'))
        ++r.letters;
      return r;
    }
    // Such a word leaves the scanner where it was; without this step the loop would not end.
    if (t.length == 0) scanner.SkipOne();  // a word that is no token
  }
}

std::vector<ReferenceSpan> FindReferences(std::string_view text) {
  std::vector<ReferenceSpan> out;
  std::size_t from = 0;
  while (const std::optional<ReferenceSpan> r = NextReference(text, from)) {
    out.push_back(*r);
    // Resuming right behind the reference keeps the walk between tokens.
    from = r->start + r->length;
  }
  return out;
}

}  // namespace formula
