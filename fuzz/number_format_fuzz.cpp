// libFuzzer target for the number formatter (built with -DKALDIMO_FUZZ=ON,
// see docs/fuzzing.md).
//
// The input is a real as table files hold it (ten bytes of an 80-bit real;
// six bytes of a 6-byte real in the 6-byte build), a format byte and a
// width byte (3 to 77, as column widths go). Every finite value
// in every format and width gives a field text of exactly the width; the
// text CSV export writes for it fits a cell and, entered as an imported
// field is, reads back as exactly the same value; so does the text the
// editor offers when the value's 8-decimal text does not fit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "codecs/csv.h"
#include "codecs/file_real.h"
#include "formula/engine.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/format.h"
#include "sheet/sheet.h"
#include "support/quiet_host.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

using kaldimo_test::QuietHost;

// The text as an entry reads it: a number, exactly `value`.
void ReadsBackAs(std::string_view text, platform::Real value) {
  static platform::Heap heap;
  static sheet::Sheet s(heap);
  static QuietHost host;
  static formula::Engine engine(s, heap, host);
  Check(text.size() <= sheet::kMaxCellText);
  const formula::EvalResult r = engine.Evaluate(1, 1, text, false);
  Check(r.kind == formula::EvalKind::kNumber && !r.failed);
  Check(r.value == value);
  Check((r.value < 0) == (value < 0) || value == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t n = platform::Variant::kValueSize;
  if (size < n + 2) return 0;
  bool finite = false;
  const platform::Real value = codecs::DecodeFileReal(data, finite);
  if (!finite) return 0;
  const std::uint8_t format = data[n];
  const unsigned width = 3 + data[n + 1] % 75;

  const sheet::DisplayText field = sheet::NumberText(value, width, format, true);
  Check(field.text.size() == width);
  Check(!sheet::NumberText(value, width, format, false).text.empty());

  ReadsBackAs(codecs::CsvNumber(value), value);
  if (sheet::FixedText(value, 8).size() > sheet::kMaxCellText) ReadsBackAs(sheet::ShortestText(value), value);
  return 0;
}
