#include "files/report.h"

#include <algorithm>

#include "commands/point.h"
#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "platform/report_file.h"
#include "sheet/address.h"
#include "sheet/format.h"
#include "sheet/text_utils.h"
#include "ui/prompts.h"

namespace files {

using platform::Message;
using platform::Msg;
namespace {

constexpr std::size_t kRowNumberWidth = 3;
constexpr std::size_t kFirstPageRows = kPageLines - kTopLines;  // 61
constexpr char kFormFeed = 12;
const std::string kLineEnd = "\r\n";

// The cut is at 132 characters whatever line width was chosen, so in an 80-column report a single
// column wider than the line can still run past 80.
void PutLine(std::string& out, std::string line) {
  if (line.size() > kMaxReportLine) line.resize(kMaxReportLine);
  out += line;
  out += kLineEnd;
}

// Layout and output must agree on this: StripEnd gives up three characters exactly where
// ColumnLine and RowLine put them in front.
bool WithRowNumbers(const ReportSetup& setup, std::uint16_t stripFirst) {
  return setup.frame && stripFirst == setup.block.first.col;
}

std::string ColumnLine(const sheet::Sheet& s, const ReportSetup& setup, std::uint16_t first,
                       std::uint16_t last) {
  std::string line = WithRowNumbers(setup, first) ? sheet::Spaces(kRowNumberWidth) : "";
  for (std::uint16_t c = first; c <= last; ++c) line += sheet::ColumnHeader(c, s.width[c]);
  return line;
}

std::string RowLine(const sheet::Sheet& s, const ReportSetup& setup, std::uint16_t first,
                    std::uint16_t last, std::uint16_t row) {
  std::string line =
      WithRowNumbers(setup, first) ? sheet::PadRight(std::to_string(row), kRowNumberWidth) : "";
  for (std::uint16_t c = first; c <= last; ++c)
    line += sheet::CellDisplayText(s, c, row, true).text;
  return line;
}

// Where the report goes. A file is written the way a table is saved: into
// a new file beside it, renamed over it only when the whole report is in,
// so that Esc at a later question or a full disk leaves the old file as it
// was. The printer, and any other device or FIFO named, is written as the
// report comes (there is nothing to rename over).
struct ReportTarget {
  platform::ReportFile device;
  platform::StagedFile file;
  bool staged = false;

  bool Write(std::string_view bytes) { return staged ? file.Write(bytes) : device.Write(bytes); }
  bool Finish() {
    if (staged) return file.Commit() == platform::WriteResult::kOk;
    return device.Close();
  }
};

// The printer, or the file the user named. False when the command ends.
bool OpenTarget(ui::Ui& ui, const std::string& name, ReportTarget& target) {
  const bool printer = name.size() == 3 && sheet::UpperCase(name) == "PRN";
  const platform::Printer device = platform::FindPrinter();
  const std::string path = printer ? device.path : platform::ToUtf8(name);
  const bool regular = !printer && platform::IsRegularFile(path);
  if (regular) {
    // A typo of the table's own name must not destroy it without a word.
    char answer = 0;
    if (!ui::AskYesNo(ui, Message(Msg::kOverwriteFile), answer) || answer != 'Y') return false;
  }
  // A name that is not there yet becomes a file; a directory is refused.
  target.staged = regular || (!printer && !platform::FileExists(path));
  const bool opened = target.staged ? target.file.Open(path) == platform::WriteResult::kOk
                                    : target.device.Open(path, !printer || device.named);
  if (!opened) {
    ui::ShowError(ui, Message(Msg::kCannotOpenFile));
    return false;
  }
  if (name == "PRN" && !target.Write("\r")) {
    ui::ShowError(ui, Message(Msg::kReportPrinterNotReady));
    return false;
  }
  return true;
}

// The three questions; false on Esc.
bool AskSetup(ui::Ui& ui, ReportSetup& setup) {
  char answer = 0;
  if (!ui::AskYesNo(ui, Message(Msg::kReportWide), answer)) return false;
  setup.lineWidth = answer == 'Y' ? 132 : 80;
  if (!ui::AskYesNo(ui, Message(Msg::kReportFrame), answer)) return false;
  setup.frame = answer == 'Y';
  if (!ui::AskYesNo(ui, Message(Msg::kReportWholeTable), answer)) return false;
  if (answer == 'Y') {
    setup.block = {{1, 1}, {ui.sheet.usedCols, ui.sheet.usedRows}};
    return true;
  }
  return commands::PointBlock(ui, Message(Msg::kReportBlock), setup.block);
}

}  // namespace

sheet::CellBlock ExtendOverSpill(const sheet::Sheet& s, sheet::CellBlock block) {
  std::uint16_t last = block.last.col;
  for (std::uint16_t r = block.first.row; r <= block.last.row; ++r)
    for (std::uint16_t c = block.last.col; c <= sheet::kCols; ++c)
      if ((s.format[c][r] & sheet::kSpillBit) != 0) last = std::max(last, c);
  block.last.col = last;
  return block;
}

std::uint16_t StripEnd(const sheet::Sheet& s, const ReportSetup& setup, std::uint16_t first) {
  long available = setup.lineWidth;
  if (WithRowNumbers(setup, first)) available -= static_cast<long>(kRowNumberWidth);
  std::uint16_t c = first;
  // With the frame on, a line of 80 and columns 12 wide, the first strip has 77 characters, takes
  // six columns (72) and stops with 5 over.
  while (c <= setup.block.last.col && available > 0 && available - s.width[c] >= 0) {
    available -= s.width[c];
    ++c;
  }
  // A first column wider than the line leaves c at first, so c - 1 would lie before the strip; the
  // maximum keeps that column and lets the loop in ReportText move on.
  return std::max<std::uint16_t>(first, c - 1);
}

std::string StripPages(std::size_t rows, bool frame, const std::string& columnLine,
                       const std::function<std::string(std::size_t)>& rowLine) {
  std::string out;
  bool firstPage = true;
  for (std::size_t i = 0; i < rows;) {
    // For 130 rows the pages take 61, 66 and 3 rows without the frame, 60, 65 and 5 with it. The
    // count is at least 1 while rows remain, so the outer loop ends although i moves only in the
    // row loop.
    std::size_t pageRows = firstPage ? kFirstPageRows : kPageLines;
    if (frame) --pageRows;
    pageRows = std::min(pageRows, rows - i);
    std::size_t lines = 0;
    if (firstPage) {
      for (std::size_t k = 0; k < kTopLines; ++k) PutLine(out, "");
      lines += kTopLines;
      if (frame) {
        PutLine(out, columnLine);
        ++lines;
      }
    }
    for (std::size_t k = 0; k < pageRows; ++k, ++i) {
      PutLine(out, rowLine(i));
      ++lines;
    }
    // A page of 66 lines has already used up its length; a form feed after it would add an empty
    // page.
    if (lines < kPageLines) out += kFormFeed;
    firstPage = false;
  }
  return out;
}

std::string ReportText(const sheet::Sheet& s, const ReportSetup& setup) {
  const sheet::CellBlock& b = setup.block;
  std::string out;
  const std::size_t rows = b.last.row - b.first.row + 1;
  for (std::uint16_t first = b.first.col; first <= b.last.col;) {
    const std::uint16_t last = StripEnd(s, setup, first);
    out += StripPages(rows, setup.frame, ColumnLine(s, setup, first, last), [&](std::size_t i) {
      return RowLine(s, setup, first, last, static_cast<std::uint16_t>(b.first.row + i));
    });
    first = static_cast<std::uint16_t>(last + 1);
  }
  return out;
}

void PrintCommand(ui::Ui& ui) {
  ui::ShowPrompt(ui, Message(Msg::kReportFileOrPrinter));
  std::string name;
  if (!ui::EditLongLine(ui, name, "", ui::kMaxFileName)) return;
  if (name.empty()) name = "PRN";
  ReportTarget target;
  if (!OpenTarget(ui, name, target)) return;
  ReportSetup setup;
  if (!AskSetup(ui, setup)) return;  // a file is left as it was
  setup.block = ExtendOverSpill(ui.sheet, setup.block);
  const bool written = target.Write(ReportText(ui.sheet, setup));
  if (!target.Finish() || !written) ui::ShowError(ui, Message(Msg::kCannotWriteFile));
}

}  // namespace files
