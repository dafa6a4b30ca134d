// libFuzzer target for CSV import (built with -DKALDIMO_FUZZ=ON, see
// docs/fuzzing.md).
//
// The first input byte picks the heap budget, the second the cell the import
// starts at (any cell of the sheet); the rest is the file, any bytes. It is
// imported through the Import command over a small table, every message
// dismissed (a few per cell at most). Afterwards the sheet must be whole: records of known kinds
// within the used extent, the heap holding exactly the records, spill marks
// exactly where the texts reach, every number finite; and an export of it
// must read back as the same values.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "codecs/csv.h"
#include "files/table_commands.h"
#include "formula/engine.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "sheet/integrity.h"
#include "sheet/sheet.h"
#include "sheet/spill.h"
#include "support/shell_host.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"
#include "ui/ui.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string g_file;  // the CSV file, in a directory of this run's own
constexpr int kDismissKeys = 4 * sheet::kCols * sheet::kRows;

using Host = kaldimo_test::ShellHost;  // its ui set once the shell is built

// Records, extent, heap and spill marks as the sheet promises them.
void CheckSheet(const sheet::Sheet& s, const platform::Heap& heap) {
  Check(sheet::CheckIntegrity(s, heap).empty());
}

void Fill(sheet::Sheet& s) {
  sheet::CreateNumberCell(s, 1, 1, 2);
  sheet::CreateTextCell(s, 2, 1, std::string(40, 'T'));  // spills over C1 to D1
  sheet::CreateFormulaCell(s, 1, 2, "A1*3", 6);
  sheet::CreateNumberCell(s, sheet::kCols, sheet::kRows, -1);
  sheet::FillUpkeep(s, 2, 1, {});
}

// The input's directory goes at exit: a run left one in the temporary
// directory at every start. After a failure it stays, with the input.
void RemoveInputDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(g_file).parent_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kaldimo-csv-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_file = pattern + "/in.csv";
  std::atexit(RemoveInputDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t budgets[] = {platform::Heap::kDefaultBudget, 120, 400, 1500};
  platform::Heap heap(budgets[data[0] & 3]);
  sheet::Sheet s(heap);
  platform::TextScreen screen;
  platform::HeadlessConsole console;
  Host host;
  formula::Engine engine(s, heap, host);
  ui::Ui u(screen, console, s, engine);
  host.ui = &u;
  ui::InitScreenState(u);
  ui::ChooseVideoMode(u);
  ui::DrawScreen(u);
  Fill(s);
  u.view.curCol = static_cast<std::uint16_t>(1 + data[1] % sheet::kCols);
  u.view.curRow = static_cast<std::uint16_t>(1 + (data[1] / sheet::kCols) % sheet::kRows);

  std::FILE* f = std::fopen(g_file.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data + 2, 1, size - 2, f) == size - 2);
  std::fclose(f);

  files::FileState state;
  state.csvName = platform::FromUtf8(g_file);
  // Keys to dismiss the messages: the import's own, and those the engine
  // shows for a field as it would for a typed entry ("Стек интерпретатора
  // переполнен."), at most a few for each of the 288 cells.
  console.Push(platform::key::kEnter);
  for (int i = 0; i < kDismissKeys; ++i) console.Push(' ');
  try {
    commands::FinishCommand(u, commands::kEditsBlock, files::ImportCommand(u, state), true);
  } catch (const platform::ScriptEnded&) {
    Check(false);  // more messages than an import can give
  }
  CheckSheet(s, heap);

  // What it holds goes out and comes back as the same values.
  const std::string csv = codecs::WriteCsv(s);
  platform::Heap heap2;
  sheet::Sheet again(heap2);
  platform::TextScreen screen2;
  platform::HeadlessConsole console2;
  Host host2;
  formula::Engine engine2(again, heap2, host2);
  ui::Ui u2(screen2, console2, again, engine2);
  host2.ui = &u2;
  ui::InitScreenState(u2);
  ui::ChooseVideoMode(u2);
  f = std::fopen(g_file.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(csv.data(), 1, csv.size(), f) == csv.size());
  std::fclose(f);
  console2.Push(platform::key::kEnter);
  for (int i = 0; i < kDismissKeys; ++i) console2.Push(' ');
  try {
    commands::FinishCommand(u2, commands::kEditsBlock, files::ImportCommand(u2, state), true);
  } catch (const platform::ScriptEnded&) {
    Check(false);
  }
  CheckSheet(again, heap2);
  for (std::uint16_t c = 1; c <= s.usedCols; ++c)
    for (std::uint16_t r = 1; r <= s.usedRows; ++r) {
      const sheet::CellRecord* a = sheet::CellAt(s, c, r);
      if (a == nullptr || a->IsText() || a->ErrorMark()) continue;
      const sheet::CellRecord* b = sheet::CellAt(again, c, r);
      Check(b != nullptr && !b->IsText());
      if (a->IsNumber()) Check(b->Value() == a->Value());
    }
  return 0;
}
