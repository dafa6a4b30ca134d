#pragma once
// The results of the last search on screen: the one-line summary at its
// end, and the Results window (Optimization menu, code 74) with the problem
// as Data bound it and the kept minima, from which a point goes back into
// the argument cells.
#include <functional>
#include <string>

#include "optimize/problem_binding.h"
#include "search/search_record.h"
#include "ui/ui.h"

namespace optimize {

// The summary of a search that is over (CP866, at most 80 characters): the
// lowest value kept, its start number and its evaluations, and where the
// rest is shown; "Поиск окончен." alone when nothing was kept.
std::string SearchSummary(const search::SearchRecord& record);

// Shows the summary on the message line (row 3) without a tone and without
// waiting: it stays until the key loop reads the next key, which then does
// what it would have done anyway.
void ShowSearchSummary(ui::Ui& ui, const search::SearchRecord& record);

// The chart of the search's course, drawn from the window; false when it
// could not be shown.
using CourseChart = std::function<bool(ui::Ui&, const search::SearchRecord&)>;

// Results: without a search since the last Data, Load or Clear the message
// "Поиска не было после последней Data, Load или Clear.";
// otherwise the window. Up and Down choose a row (the values before the
// search, then the minima lowest first), Left and Right scroll the
// arguments, Enter puts the row's point into the argument cells and
// recalculates, G draws the convergence chart, Esc leaves the cells as they are.
// True when a point put changed a cell (the caller sets the modified flag).
bool ResultsCommand(ui::Ui& ui, const ProblemBinding& problem,
                    const search::SearchRecord& record, const CourseChart& chart = {});

// Puts `point` (problem.argCount values) into the argument cells and
// recalculates the table; a cell holding a text is left alone, an empty
// position becomes a number cell. True when a cell changed.
bool PutPoint(ui::Ui& ui, const ProblemBinding& problem, const search::Real* point);

}  // namespace optimize
