#pragma once
// The printed report of the Print command: the whole table or a block as
// the screen shows its cells, in strips of columns that fit the line width
// and pages of 66 lines, to the printer ("PRN") or to a text file. The
// text is CP866 with CR LF line ends; a page that is not full ends with a
// form feed.
#include <cstddef>
#include <functional>
#include <string>

#include "sheet/cell_pos.h"
#include "sheet/sheet.h"
#include "ui/ui.h"

namespace files {

constexpr std::size_t kPageLines = 66;
constexpr std::size_t kTopLines = 5;       // empty lines opening the first page of a strip
constexpr std::size_t kMaxReportLine = 132;

struct ReportSetup {
  unsigned lineWidth = 80;  // 80 or 132
  bool frame = false;       // row numbers on the first strip, column letters on top
  sheet::CellBlock block;
};

// The block widened to the right over the columns its rows' spilled texts
// reach: the last column that carries a spill mark in a row of the block.
sheet::CellBlock ExtendOverSpill(const sheet::Sheet& s, sheet::CellBlock block);

// The last column of the strip that starts at `first`: as many whole
// columns as the line width holds (less 3 for the row numbers when it is
// the block's first column and the frame is on); always at least one.
std::uint16_t StripEnd(const sheet::Sheet& s, const ReportSetup& setup, std::uint16_t first);

// The pages of one strip of `rows` rows: `rowLine(i)` gives row i (from 0)
// and `columnLine` the line of column letters, written above the first
// row when the frame is on.
std::string StripPages(std::size_t rows, bool frame, const std::string& columnLine,
                       const std::function<std::string(std::size_t)>& rowLine);

// The whole report of the block (extended by the caller if need be).
std::string ReportText(const sheet::Sheet& s, const ReportSetup& setup);

// The Print command: the file name (Enter for the printer), the questions,
// the report. The sheet is only read.
void PrintCommand(ui::Ui& ui);

}  // namespace files
