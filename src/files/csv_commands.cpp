// Import and Export of the Sheet menu.
#include <algorithm>

#include "codecs/csv.h"
#include "commands/store_cell.h"
#include "files/table_commands.h"
#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "sheet/text_utils.h"
#include "ui/prompts.h"
#include "ui/sheet_view.h"
#include "ui/status_area.h"

namespace files {

using platform::Message;
using platform::Msg;
namespace {

// A CSV for twelve columns and 24 or 25 rows of at most 79 characters is far
// smaller; anything larger is not worth reading into memory.
constexpr std::size_t kMaxCsvBytes = 1 << 20;

// A field as a line typed into the cell: control codes become spaces, at
// most 79 characters. The no-break space (255) stays: Export writes it as
// U+00A0, and it must read back as itself.
std::string AsTypedLine(std::string_view field) {
  std::string line(field.substr(0, sheet::kMaxCellText));
  for (char& c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32) c = ' ';
  }
  return line;
}

// How a field too long for a cell is taken: cut to 79 characters it would
// read as another number or formula, so a whole number is kept as its
// value and anything else becomes a text.
enum class LongField { kNo, kNumber, kText };

LongField ClassifyLong(std::string_view field, platform::Real& value) {
  if (field.size() <= sheet::kMaxCellText) return LongField::kNo;
  return ui::ParseReal(field, value) ? LongField::kNumber : LongField::kText;
}

// A field too long for a cell is not evaluated: it is stored as what
// ClassifyLong made of it. The others are read as a typed line.
bool StoreField(ui::Ui& ui, std::uint16_t col, std::uint16_t row, const std::string& line,
                LongField longField, platform::Real longValue) {
  formula::EvalResult known;
  if (longField != LongField::kNo) {
    known.kind =
        longField == LongField::kNumber ? formula::EvalKind::kNumber : formula::EvalKind::kText;
    known.value = longValue;
  }
  return commands::StoreCellLine(ui, col, row, line, false,
                                 longField != LongField::kNo ? &known : nullptr)
      .created;
}

}  // namespace

commands::ChangeResult ImportCommand(ui::Ui& ui, FileState& state) {
  constexpr commands::ChangeResult kNone = commands::ChangeResult::kUnchanged;
  AskFileName(ui, state, Message(Msg::kCsvImportTitle), "CSV", state.csvName);
  if (state.csvName.empty()) return kNone;
  std::string bytes;
  const std::string path = platform::ToUtf8(state.csvName);
  switch (platform::ReadWholeFile(path, kMaxCsvBytes, bytes)) {
    case platform::ReadResult::kCannotOpen:
      ui::ShowError(ui, Message(Msg::kCannotOpenFile));
      return kNone;
    case platform::ReadResult::kReadError:
      ui::ShowError(ui, Message(Msg::kReadError));
      return kNone;
    case platform::ReadResult::kTooLarge:
      ui::ShowError(ui, Message(Msg::kCsvTooBig));
      return kNone;
    case platform::ReadResult::kOk: break;
  }
  ui::ShowProgress(ui, Message(Msg::kCsvImporting));
  const std::string text = codecs::CsvBytesToCp866(bytes);
  const codecs::CsvRecords records = codecs::ParseCsv(text, codecs::DetectSeparator(text));

  bool outside = false;
  bool noMemory = false;
  bool changed = false;
  for (std::size_t i = 0; i < records.size() && !noMemory; ++i) {
    for (std::size_t j = 0; j < records[i].size(); ++j) {
      const std::string line = AsTypedLine(records[i][j]);
      if (line.empty()) continue;
      platform::Real longValue = 0;
      const LongField longField = ClassifyLong(records[i][j], longValue);  // as Enter on an empty line: the cell stays
      const std::size_t col = ui.view.curCol + j;
      const std::size_t row = ui.view.curRow + i;
      if (col > sheet::kCols || row > sheet::kRows) {
        outside = true;
        continue;
      }
      changed = true;
      if (!StoreField(ui, static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row), line, longField,
                      longValue)) {
        noMemory = true;
        break;
      }
    }
  }
  ui::RedrawSheet(ui, false);
  ui::ClearProgress(ui);
  // Told over the recalculated table.
  if (noMemory) commands::ShowAfterwards(ui, Message(Msg::kNoRoomForCell));
  if (outside) commands::ShowAfterwards(ui, Message(Msg::kCsvPartOutside));
  return changed ? commands::ChangeResult::kChanged : kNone;
}

void ExportCommand(ui::Ui& ui, FileState& state) {
  AskFileName(ui, state, Message(Msg::kCsvExportTitle), "CSV", state.csvName);
  if (state.csvName.empty()) return;
  const std::string path = platform::ToUtf8(state.csvName);
  if (platform::FileExists(path)) {
    char answer = 0;
    if (!ui::AskYesNo(ui, Message(Msg::kOverwriteFile), answer) || answer != 'Y') return;
  }
  ui::ShowProgress(ui, Message(Msg::kCsvExporting));
  switch (platform::ReplaceFile(path, codecs::WriteCsv(ui.sheet))) {
    case platform::WriteResult::kCannotCreate:
      ui::ShowError(ui, Message(Msg::kCannotOpenFile));
      return;
    case platform::WriteResult::kCannotWrite:
      ui::ShowError(ui, Message(Msg::kCannotWriteFile));
      return;
    case platform::WriteResult::kOk: break;
  }
  ui::ClearProgress(ui);
}

}  // namespace files
