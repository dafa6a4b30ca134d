// libFuzzer target for the table file reader (built with -DKALDIMO_FUZZ=ON,
// see docs/fuzzing.md).
//
// Whatever the bytes, reading must not crash, must leave a sheet that passes
// the integrity check (every record accounted on the heap, the spill marks
// where the texts put them, the extent and widths in range), and what it
// loaded must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codecs/table_file.h"
#include "platform/file_io.h"
#include "platform/heap.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A small heap now and then, so the no-room path is exercised as well.
  const std::size_t budget = (size > 0 && data[0] == 0xFF) ? 200 : platform::Heap::kDefaultBudget;
  platform::Heap heap(budget);
  sheet::Sheet s(heap);
  platform::MemorySource in(std::string_view(reinterpret_cast<const char*>(data), size));
  codecs::ReadTable(s, in);
  Check(sheet::CheckIntegrity(s, heap).empty());

  const std::string written = codecs::WriteTable(s);
  platform::Heap heap2;
  sheet::Sheet again(heap2);
  platform::MemorySource in2(written);
  Check(codecs::ReadTable(again, in2) == codecs::TableReadResult::kOk);
  Check(codecs::WriteTable(again) == written);
  return 0;
}
