/*
 * Formats numbers and writes the text trace of a search. Record drives the writer by event: a
 * descent's start opens the file and writes the header, progress adds step records in kSteps mode,
 * the descent's result closes the file, and the search end reopens it for a last line. The file
 * must exist beforehand, which PrepareTraceFile sees to, because the writer opens only existing
 * files. A failed file operation does not stop the search; it sets failed_, which stays set.
 */
#include "search/trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace search {

using platform::Message;
using platform::Msg;
namespace {

constexpr int kTraceWidth = 15;
constexpr int kStatusWidth = 12;
constexpr int kPointsPerLine = 4;

// Text already as long as the width gets no padding and is not cut, so an oversized number shifts
// its column instead of losing digits.
void PadLeft(std::string& out, std::size_t length, int width) {
  if (width > 0 && length < static_cast<std::size_t>(width))
    out.append(static_cast<std::size_t>(width) - length, ' ');
}

}  // namespace

// Lets snprintf do the rounding, then rebuilds the text with a sign place, the mantissa, a capital
// E and an exponent of fixed least length. The # flag keeps the decimal point even with no
// decimals.
void AppendReal(std::string& out, Real value, int width) {
  constexpr int kExpDigits = platform::Variant::kTraceExponentDigits;
  const int decimals = std::max(width - platform::Variant::kTraceWidthLessDecimals, 0);
  char buf[64];
  // glibc converts the exact binary value, rounding to nearest with ties
  // to even in the default rounding mode.
  const int len = std::snprintf(buf, sizeof buf, "%#.*Le", decimals, platform::Wide(value));
  // A result that failed or would not fit the buffer appends nothing, rather than a number cut
  // short.
  if (len <= 0 || static_cast<std::size_t>(len) >= sizeof buf) return;
  const char* e = std::strchr(buf, 'e');
  if (!e) {  // infinity or not-a-number: the C library's word, upper-cased
    PadLeft(out, static_cast<std::size_t>(len), width);
    for (int i = 0; i < len; ++i)
      out.push_back(buf[i] >= 'a' && buf[i] <= 'z' ? static_cast<char>(buf[i] - 32) : buf[i]);
    return;
  }
  const char* mantissa = buf;
  const bool negative = *mantissa == '-';
  if (negative) ++mantissa;
  // A negative zero is written without its minus. The sign place is always filled, with a blank
  // where there is no minus, so that columns line up.
  const bool zero = value == 0;
  out.push_back(negative && !zero ? '-' : ' ');
  out.append(mantissa, static_cast<std::size_t>(e - mantissa));
  out.push_back('E');
  const int exponent = std::atoi(e + 1);
  out.push_back(exponent < 0 ? '-' : '+');
  char digits[16];
  // The sign is already written, so only the magnitude is padded with zeros: at four digits an
  // exponent of -7 would give E-0007. A longer exponent is written whole.
  std::snprintf(digits, sizeof digits, "%0*d", kExpDigits, exponent < 0 ? -exponent : exponent);
  out.append(digits);
}

void AppendInt(std::string& out, long long value, int width) {
  char buf[32];
  const int len = std::snprintf(buf, sizeof buf, "%lld", value);
  PadLeft(out, static_cast<std::size_t>(len), width);
  out.append(buf, static_cast<std::size_t>(len));
}

std::string StatusLineText(Real value, SearchCount evalCount, SearchCount lastImproveCount) {
  std::string line = Message(Msg::kStatusFunction);
  AppendReal(line, value, kStatusWidth);
  line += Message(Msg::kStatusTotal);
  AppendInt(line, evalCount, 8);
  line += Message(Msg::kStatusImproved);
  AppendInt(line, lastImproveCount, 8);
  return line;
}

// The directory is joined as it stands, so it must bring its own final slash. From "out/" and
// "data/longtable.v1.tab" the base is "longtable.v1.tab", cut at its first dot to "longtable",
// then to eight characters, giving "out/longtabl.TRS".
std::string DefaultTraceName(std::string_view startDirectory, std::string_view tableName) {
  std::string name(startDirectory);
  if (tableName.empty()) return name + "NONAME.TRS";
  const std::size_t slash = tableName.rfind('/');
  std::string_view base = slash == std::string_view::npos ? tableName : tableName.substr(slash + 1);
  const std::size_t dot = base.find('.');
  // A dot in first place does not count as the start of an extension; cutting there would leave an
  // empty name.
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  name += base.substr(0, 8);
  return name + ".TRS";
}

TraceOpenResult PrepareTraceFile(std::string_view name) {
  const std::string path = platform::ToUtf8(name);
  platform::AppendFile file;
  // Opening is tried before creating, so that the caller learns whether the file was there
  // already.
  if (file.OpenExisting(path)) return TraceOpenResult::kExisting;
  if (file.Create(path)) return TraceOpenResult::kCreated;
  return TraceOpenResult::kCannotOpen;
}

TraceWriter::TraceWriter(TraceMode mode, std::string_view name)
    : mode_(mode), path_(platform::ToUtf8(name)) {
  line_.reserve(128);
  // The message table is converted now, before the search, not at its
  // first record.
  if (mode_ != TraceMode::kNone) Message(Msg::kTraceGlobalTitle);
}

void TraceWriter::Open() {
  if (!file_.OpenExisting(path_)) failed_ = true;
}

void ForgetEmptyTraceFile(std::string_view name) {
  platform::RemoveEmptyFile(platform::ToUtf8(name));
}

void TraceWriter::Line(std::string_view text) {
  // Set before the write is tried: it tells that a line was attempted, not that it reached the
  // file.
  written_ = true;
  if (!file_.Write(text) || !file_.Write("\r\n")) failed_ = true;
}

void TraceWriter::Flush() {
  if (!file_.Flush()) failed_ = true;
}

void TraceWriter::Close() {
  // The file may be closed here because Open failed; that is already noted in failed_.
  if (!file_.IsOpen()) return;
  if (!file_.Close()) failed_ = true;
}

// Called at the descent's start, when r.point is the start point with the start number already
// applied; it can therefore differ from startPoint.
void TraceWriter::Header(const SearchReport& r, const SearchWork& w, const RunState& st) {
  if (st.globalSearch) {
    Line(Message(Msg::kTraceGlobalTitle));
    line_ = Message(Msg::kTraceGlobalStart);
    AppendInt(line_, r.startNumber);
    Line(line_);
    Line(Message(Msg::kTraceGlobalData));
  } else {
    Line(Message(Msg::kTraceLocalTitle));
    Line(Message(Msg::kTraceLocalStart));
  }
  line_ = Message(Msg::kTraceArgCount);
  AppendInt(line_, r.n);
  Line(line_);
  Line(Message(st.globalSearch ? Msg::kTraceGlobalColumns1 : Msg::kTraceLocalColumns1));
  Line(Message(st.globalSearch ? Msg::kTraceGlobalColumns2 : Msg::kTraceLocalColumns2));
  for (int i = 0; i < r.n; ++i) {
    line_.assign(1, ' ');
    AppendInt(line_, i + 1, 6);
    line_ += ") ";
    if (st.globalSearch) {
      AppendReal(line_, w.lowerBound[i], kTraceWidth);
      line_ += ' ';
      AppendReal(line_, r.point[i], kTraceWidth);
      line_ += ' ';
      AppendReal(line_, w.upperBound[i], kTraceWidth);
      line_ += ' ';
      AppendInt(line_, w.bitCount[i], 5);
    } else {
      AppendReal(line_, r.point[i], kTraceWidth);
      line_ += ' ';
      // The local method has no bounds to show; this column is the grid step times the accuracy
      // number, so a step of 0.5 with accuracy 0.01 shows 0.005.
      AppendReal(line_, w.gridStep[i] * st.nmAccuracy, kTraceWidth);
    }
    Line(line_);
  }
}

// Serves both for progress and as the body of a descent's result, and flushes once per record, not
// per line.
void TraceWriter::StepRecord(const SearchReport& r, const RunState& st) {
  Line("");
  if (st.globalSearch) {
    line_ = Message(Msg::kTraceGlobality);
    AppendInt(line_, r.globality);
    Line(line_);
    Line(Message(Msg::kTraceEvalTitle));
    line_ = Message(Msg::kTraceEvalTotal);
    AppendInt(line_, r.evalCount);
    line_ += Message(Msg::kTraceEvalLast);
    AppendInt(line_, r.lastImproveCount);
    Line(line_);
  } else {
    line_ = Message(Msg::kTraceLocalEvals);
    AppendInt(line_, r.evalCount);
    Line(line_);
  }
  line_ = Message(Msg::kTraceValue);
  AppendReal(line_, r.objectiveValue, kTraceWidth);
  line_ += Message(Msg::kTraceVariables);
  Line(line_);
  line_.clear();
  for (int i = 0; i < r.n; ++i) {
    AppendReal(line_, r.point[i], kTraceWidth);
    line_ += ' ';
    // A line goes out after every fourth value and after the last: 6 arguments give lines of 4 and
    // 2, while 8 give two full lines and no empty third.
    if ((i + 1) % kPointsPerLine == 0 || i + 1 == r.n) {
      Line(line_);
      line_.clear();
    }
  }
  Flush();
}

void TraceWriter::Record(const SearchReport& r, const SearchWork& w, const RunState& st) {
  switch (r.event) {
    case SearchEvent::kDescentStart:
      if (mode_ == TraceMode::kNone) return;
      Open();
      Line("");
      Line("");
      Header(r, w, st);
      Flush();
      return;
    case SearchEvent::kProgress:
      // The file is still open from the descent's start, so no Open is needed. In other modes
      // progress leaves no mark.
      if (mode_ == TraceMode::kSteps) StepRecord(r, st);
      return;
    case SearchEvent::kNewMinimum:
    case SearchEvent::kKnownMinimum:
      if (mode_ == TraceMode::kNone) return;
      Line("");
      // globalSearch is read now, not remembered from the header, so after a switch in the menu
      // the result names the method the descent ended with.
      line_ = Message(st.globalSearch ? Msg::kTraceGlobalResult : Msg::kTraceLocalResult);
      line_ += Message(r.event == SearchEvent::kNewMinimum ? Msg::kTraceNewMinimum
                                                           : Msg::kTraceKnownMinimum);
      Line(line_);
      StepRecord(r, st);
      Close();
      return;
    case SearchEvent::kSearchEnd:
      if (mode_ == TraceMode::kNone) return;
      // The last descent's result closed the file, so it is opened again for the closing line.
      Open();
      Line("");
      Line(Message(Msg::kTraceSearchEnd));
      Close();
      return;
  }
}

}  // namespace search
