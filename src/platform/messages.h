#pragma once
// The system's texts, by name. Every message, prompt, title and trace word
// the program shows or writes lives in the table behind Message(), grouped
// by where it appears; code and tests name them, so a text is written once.
// The table sits at the bottom of the layers so that every layer can name
// its words without reaching up. An error is still shown by the command
// that met it: the layers below return results (docs/layers.md).
//
// Texts are kept in UTF-8 in messages.cpp and converted to CP866 once, the
// first time any of them is asked for. Menu items and their help lines stay
// in the rows of their menus (the command table, the run-time menu).
#include <string>

namespace platform {

enum class Msg {
  // ---- Shared: the error window and row 3, shown by several commands ----
  kPressAnyKey,        // after every error message, and on the title screen
  kNoMemory,           // search, its preparation, charts
  kNoRoomForCell,      // entry, Rank, Transform, Delete/Insert, CSV import
  kCannotOpenFile,     // Load, Save, Print, Import, Export, trace file
  kCannotWriteFile,    // Save, Print, Export, trace records lost
  kReadError,          // Load, Import
  kOverwriteFile,      // Save, Print, Export
  kEnterFileName,      // file name prompts, trace file
  kNotAReal,           // number prompts, the run-time menu's new values
  kNotACell,           // Goto, cell addresses typed at a point prompt
  kNotRowOrColumn,     // Data, Rank
  kNumbersOrFormulas,  // Data, search preparation
  kNoChartData,        // Show, the run-time menu's View graphic

  // ---- Screen: row 1 indicators, row 2 cell kinds, row 25 key line ----
  kScreenMemoryLabel,
  kScreenFormulas,
  kScreenAutoCalc,
  kScreenPseudographic,
  kScreenInsert,
  kScreenReplace,
  kScreenEmpty,
  kScreenText,
  kScreenValue,
  kScreenFormula,
  kScreenKeyLine,

  // ---- Title screen and start-up ----
  kTitleProduct,
  kTitleDescription,
  kTitleVersion,
  kRecoveryWritten,     // followed by the path of the kept table
  kRecoveryNotWritten,  // on standard error, when no place could take it

  // ---- The terminal itself, outside the text screen ----
  kTerminalTooSmall,

  // ---- Cells ----
  kCellError,  // a formula whose value failed

  // ---- Number prompts ----
  kNumberRangeFrom,  // before the lower bound
  kNumberRangeTo,    // between the bounds
  kNumberRangeEnd,   // after the upper bound

  // ---- Help: opening the file, topics, the viewer ----
  kHelpFile,  // "File NAME ..." before the name
  kHelpNotFound,
  kHelpNoEnd,
  kHelpBadFormat,
  kHelpNoMemory,
  kHelpInitFailed,
  kHelpNoTopic,  // followed by the topic number
  kHelpSeeAlso,
  kHelpViewerKeys,
  kHelpTopicsTitle,
  kHelpTopicsKeys,

  // ---- Formula engine (the error window) ----
  kFormulaStackOverflow,
  kFormulaTranslatorError,

  // ---- Table files: Load's complaints about a file ----
  kTableNotATable,
  kTableOtherReal,
  kTableNoRoom,
  kTableDamaged,

  // ---- Load, Save, Clear, Quit ----
  kTableSaveQuestion,
  kTableChooseName,
  kTableSaving,
  kTableLoading,
  kTableSaveTitle,
  kTableLoadTitle,

  // ---- Undo and redo (Ctrl+Z, Ctrl+Y): row 3, no key awaited ----
  kUndone,          // followed by what was undone
  kRedone,          // followed by what was redone
  kUndoNothing,
  kRedoNothing,
  kUndoNoRoom,      // the heap cannot hold the table to put back
  kStepEntry,       // a cell typed or edited from the key loop, then its address
  kStepDelete,      // Del, then the cell's address

  // ---- Import and Export (CSV) ----
  kCsvImportTitle,
  kCsvTooBig,
  kCsvImporting,
  kCsvPartOutside,
  kCsvExportTitle,
  kCsvExporting,

  // ---- Print ----
  kReportPrinterNotReady,
  kReportWide,
  kReportFrame,
  kReportWholeTable,
  kReportBlock,
  kReportFileOrPrinter,

  // ---- Point prompts and Goto ----
  kPointOrTypeCell,
  kPointTypeCell,
  kPointFirstCell,
  kPointSecondCell,
  kPointTypeBlock,
  kPointBadBlock,
  kGotoCell,

  // ---- Blank, Copy, Rank, Transform ----
  kBlankBlock,
  kCopyFrom,
  kCopyAskNeedsFormula,
  kCopyModifyQuestion,
  kCopyTooManyReferences,
  kCopyTo,
  kCopyOverlap,
  kCopyBadBlocks,
  kCopyCellOutside,
  kRankBlock,
  kRankStart,
  kRankStep,
  kTransformBlock,
  kTransformQuestion,

  // ---- Format: Cell and Width ----
  kFormatBlock,
  kFormatBar,
  kFormatRight,
  kFormatScientific,
  kFormatDecimals,
  kFormatWidth,

  // ---- View: chart commands and chart errors ----
  kChartArgument,
  kChartFunction,
  kChartSmooth,
  kChartAnother,
  kChartGraphicsFailed,
  kChartGraphicsReason,  // on the graphics screen, before the output's reason
  kChartTooFewData,
  kChartNoSmoothing,
  kChartInvalidData,
  kConvergenceTitle,      // the convergence chart: its heading
  kConvergenceValueAxis,  // the value axis, "+ shift" and the log note after it
  kConvergenceLogScale,
  kConvergenceEvalAxis,
  kConvergenceStart,  // a legend line: start number, method (the results
  kConvergenceEvals,  // window's words), value, evaluations
  kConvergenceShown,  // below the legend when descents were left out: "kept of seen"
  kConvergenceOf,
  kSeriesNotRowOrColumn,
  kSeriesLengthsDiffer,
  kSeriesNotNumber,

  // ---- Optimization: Data ----
  kDataFunction,
  kDataArguments,
  kDataLower,
  kDataStart,
  kDataUpper,
  kDataAccuracy,
  kDataNmAccuracy,
  kDataTooShort,
  kDataLengthsDiffer,
  kDataOverlap,

  // ---- Optimization: the search's questions and messages ----
  kSearchNoData,
  kSearchFromStart,
  kSearchSeed,
  kSearchStarts,
  kSearchTranslating,
  kSearchBadBounds,
  kSearchBadStart,
  kSearchBadAccuracy,
  kSearchEndQuestion,
  kTraceToFile,
  kTraceSteps,
  kTraceAppend,

  // ---- Row 2 during a search ----
  kStatusFunction,
  kStatusTotal,
  kStatusImproved,

  // ---- Optimization: the end of a search and Results ----
  kSummaryFound,        // row 3 at the end of a search: "... Минимум= " value
  kSummaryDescent,      // " решение " start number
  kSummaryEvals,        // ", вычисл. " evaluations
  kSummaryMore,         // where the rest is
  kSummaryNothing,      // a search that kept no minimum
  kResultsNone,         // Results without a search since Data, Load or Clear
  kResultsTitle,        // on the window's top edge
  kResultsFunction,     // "Функция " cell "= " value
  kResultsAccuracy,     // the Nelder-Mead accuracy number
  kResultsArgs,         // the five blocks' rows
  kResultsLower,
  kResultsStart,
  kResultsUpper,
  kResultsBits,
  kResultsHeader,       // the list's column heads
  kResultsBefore,       // the row that restores the values before the search
  kResultsKeys,         // the keys, on the window's bottom edge
  kResultsGlobal,       // the methods in the list
  kResultsLocal,
  kResultConverged,     // --result's message: how the last descent ended
  kResultKnownMinimum,
  kResultEndedByUser,

  // ---- The trace file's records ----
  kTraceGlobalTitle,
  kTraceGlobalStart,
  kTraceGlobalData,
  kTraceArgCount,
  kTraceGlobalColumns1,
  kTraceGlobalColumns2,
  kTraceLocalTitle,
  kTraceLocalStart,
  kTraceLocalColumns1,
  kTraceLocalColumns2,
  kTraceGlobalResult,
  kTraceLocalResult,
  kTraceNewMinimum,
  kTraceKnownMinimum,
  kTraceSearchEnd,
  kTraceGlobality,
  kTraceEvalTitle,
  kTraceEvalTotal,
  kTraceEvalLast,
  kTraceLocalEvals,
  kTraceValue,
  kTraceVariables,

  kCount
};

// The text in CP866, as the screen, the files and the trace hold it.
const std::string& Message(Msg id);
// The same text as written in the table (UTF-8), for the terminal's own
// words and for tests that read screens as UTF-8.
const char* MessageUtf8(Msg id);

}  // namespace platform
