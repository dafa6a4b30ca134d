#pragma once
// The trace file of a search and the number formats it shares with the
// status line. Texts are CP866, lines end in CR LF. The file is opened for
// appending at every descent start and for the closing line, flushed after
// every header and step record and closed after every result and the
// closing line. A failed write never stops the search; it is remembered so
// the caller can say "Не могу записать файл." once when the search is over.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/append_file.h"
#include "search/search_state.h"

namespace search {

// A real in scientific notation filling exactly `width` characters: a space
// or "-", one digit, ".", width - 9 digits, "E", the exponent's sign and
// its digits (4 in this build). The mantissa is the exact binary value
// rounded to nearest, ties to even; a zero of either sign has a space.
// Width 15 in the trace, 12 in the status line.
void AppendReal(std::string& out, Real value, int width);
// A whole number, "-" when negative, right-aligned in `width` (0: no padding).
void AppendInt(std::string& out, long long value, int width = 0);

// Row 2 during a search (CP866, 75 characters): "Функция= ", the value in
// 12, " Вычисл. функции всего= ", evaluations in 8, " и до улучш.= ", the
// count at the last improvement in 8. A count of more digits is written
// whole and lengthens the line.
std::string StatusLineText(Real value, SearchCount evalCount, SearchCount lastImproveCount);

// The name AskTrace proposes (CP866 in, CP866 out): the start directory and
// NONAME.TRS without a table name; else the start directory, the table's
// name without directory and extension (from its "." on, unless the "." is
// the first character) cut to 8 characters, and ".TRS".
std::string DefaultTraceName(std::string_view startDirectory, std::string_view tableName);

enum class TraceOpenResult {
  kExisting,    // the file exists and can be appended to: ask before extending it
  kCreated,     // it did not exist (or could not be appended to) and was created empty
  kCannotOpen,  // neither: "Не могу открыть файл."
};
// AskTrace's last step for a CP866 name; the file is closed again at once.
TraceOpenResult PrepareTraceFile(std::string_view name);
// A trace file that PrepareTraceFile created for a search that then wrote
// nothing (the user cancelled it, or it never started a descent) is
// removed, so no empty file is left behind; one that holds anything stays.
void ForgetEmptyTraceFile(std::string_view name);

enum class TraceMode : int {
  kNone = 0,
  kResults = 1,  // headers, results and the closing line
  kSteps = 2,    // and a step record at every progress report
};

class TraceWriter {
 public:
  // `name` as the user entered it (CP866).
  TraceWriter(TraceMode mode, std::string_view name);
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Writes the record of one event (nothing at all when the mode is kNone).
  // The method named in headers and results is state.globalSearch as it is now.
  void Record(const SearchReport& report, const SearchWork& work, const RunState& state);
  // True once any open, write or flush of the trace has failed.
  bool WriteFailed() const { return failed_; }
  // True once any line has been handed to the file.
  bool Written() const { return written_; }
  TraceMode Mode() const { return mode_; }

 private:
  void Open();
  void Line(std::string_view text);
  void Flush();
  void Close();
  void Header(const SearchReport& report, const SearchWork& work, const RunState& state);
  void StepRecord(const SearchReport& report, const RunState& state);

  TraceMode mode_;
  std::string path_;  // native (UTF-8)
  platform::AppendFile file_;
  std::string line_;  // reused for every line
  bool failed_ = false;
  bool written_ = false;
};

}  // namespace search
