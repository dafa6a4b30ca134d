#include "search/trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/variant.h"

namespace search {
namespace {

constexpr int kTraceWidth = 15;
constexpr int kStatusWidth = 12;
constexpr int kPointsPerLine = 4;

// The record texts, converted to CP866 once.
struct TraceTexts {
  std::string globalTitle = platform::FromUtf8("Поиск глобального экстремума");
  std::string globalStart = platform::FromUtf8("Начало спуска из конкретной начальной"
                                               " точки номер = ");
  std::string globalData = platform::FromUtf8("при следующих данных:");
  std::string argCount = platform::FromUtf8("Число переменных минимизируемой"
                                            " функции = ");
  std::string globalColumns1 = platform::FromUtf8("НОМЕР       НИЖНЯЯ           НАЧАЛЬ"
                                                  "НАЯ        ВЕРХНЯЯ      ДИСКРЕ-");
  // The T's of "TНОСTЬ" are Latin letters.
  std::string globalColumns2 = platform::FromUtf8(" П/П        ГРАНИЦА          ТОЧКА"
                                                  "           ГРАНИЦА      TНОСTЬ");
  std::string localTitle = platform::FromUtf8("Поиск локального экстремума");
  std::string localStart = platform::FromUtf8("Начало спуска из начальной точки"
                                              " при следующих данных:");
  std::string localColumns1 = platform::FromUtf8("НОМЕР       НАЧАЛЬНАЯ      АБСОЛЮТНАЯ");
  // The T of "ПОГРЕШНОСTЬ" is a Latin letter.
  std::string localColumns2 = platform::FromUtf8(" П/П        ТОЧКА          ПОГРЕШНОСTЬ");
  std::string globalResult = platform::FromUtf8("Глобальным поиском");
  std::string localResult = platform::FromUtf8("Локальным  поиском");
  std::string newMinimum = platform::FromUtf8(" найден новый минимум:");
  std::string knownMinimum = platform::FromUtf8(" найден уже известный минимум:");
  std::string searchEnd = platform::FromUtf8("Поиск из заданных начальных точек завершен");
  std::string globality = platform::FromUtf8("Параметр глобальности шага поиска = ");
  std::string evalTitle = platform::FromUtf8("Количество расчетов минимизируемой"
                                             " функции:");
  // The o of "oт" is a Latin letter.
  std::string evalTotal = platform::FromUtf8("oт начала спуска всего = ");
  std::string evalLast = platform::FromUtf8(" и до последнего уменьшения = ");
  std::string localEvals = platform::FromUtf8("Расчетов функции от начала спуска = ");
  std::string value = platform::FromUtf8("Значение минимизируемой функции = ");
  std::string variables = platform::FromUtf8(" при переменных:");
};

const TraceTexts& Texts() {
  static const TraceTexts texts;
  return texts;
}

void PadLeft(std::string& out, std::size_t length, int width) {
  if (width > 0 && length < static_cast<std::size_t>(width))
    out.append(static_cast<std::size_t>(width) - length, ' ');
}

}  // namespace

void AppendReal(std::string& out, Real value, int width) {
  constexpr int kExpDigits = platform::Variant::kTraceExponentDigits;
  const int decimals = std::max(width - platform::Variant::kTraceWidthLessDecimals, 0);
  char buf[64];
  // glibc converts the exact binary value, rounding to nearest with ties
  // to even in the default rounding mode.
  const int len = std::snprintf(buf, sizeof buf, "%#.*Le", decimals, platform::Wide(value));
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
  const bool zero = value == 0;
  out.push_back(negative && !zero ? '-' : ' ');
  out.append(mantissa, static_cast<std::size_t>(e - mantissa));
  out.push_back('E');
  const int exponent = std::atoi(e + 1);
  out.push_back(exponent < 0 ? '-' : '+');
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", kExpDigits, exponent < 0 ? -exponent : exponent);
  out.append(digits);
}

void AppendInt(std::string& out, long long value, int width) {
  char buf[32];
  const int len = std::snprintf(buf, sizeof buf, "%lld", value);
  PadLeft(out, static_cast<std::size_t>(len), width);
  out.append(buf, static_cast<std::size_t>(len));
}

std::string StatusLineText(Real value, std::int32_t evalCount, std::int32_t lastImproveCount) {
  static const std::string function = platform::FromUtf8("Функция= ");
  static const std::string total = platform::FromUtf8(" Вычисл. функции всего= ");
  static const std::string improved = platform::FromUtf8(" и до улучш.= ");
  std::string line = function;
  AppendReal(line, value, kStatusWidth);
  line += total;
  AppendInt(line, evalCount, 8);
  line += improved;
  AppendInt(line, lastImproveCount, 8);
  return line;
}

std::string DefaultTraceName(std::string_view startDirectory, std::string_view tableName) {
  std::string name(startDirectory);
  if (tableName.empty()) return name + "NONAME.TRS";
  const std::size_t slash = tableName.rfind('/');
  std::string_view base = slash == std::string_view::npos ? tableName : tableName.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  name += base.substr(0, 8);
  return name + ".TRS";
}

TraceOpen PrepareTraceFile(std::string_view name) {
  const std::string path = platform::ToUtf8(name);
  platform::AppendFile file;
  if (file.OpenExisting(path)) return TraceOpen::kExisting;
  if (file.Create(path)) return TraceOpen::kCreated;
  return TraceOpen::kCannotOpen;
}

TraceWriter::TraceWriter(TraceMode mode, std::string_view name)
    : mode_(mode), path_(platform::ToUtf8(name)) {
  line_.reserve(128);
  // The record texts are converted now, before the search, not at its
  // first record.
  if (mode_ != TraceMode::kNone) Texts();
}

void TraceWriter::Open() {
  if (!file_.OpenExisting(path_)) failed_ = true;
}

void TraceWriter::Line(std::string_view text) {
  if (!file_.Write(text) || !file_.Write("\r\n")) failed_ = true;
}

void TraceWriter::Flush() {
  if (!file_.Flush()) failed_ = true;
}

void TraceWriter::Close() {
  if (!file_.IsOpen()) return;
  if (!file_.Close()) failed_ = true;
}

void TraceWriter::Header(const SearchReport& r, const SearchWork& w, const RunState& st) {
  const TraceTexts& t = Texts();
  if (st.globalSearch) {
    Line(t.globalTitle);
    line_ = t.globalStart;
    AppendInt(line_, r.startNumber);
    Line(line_);
    Line(t.globalData);
  } else {
    Line(t.localTitle);
    Line(t.localStart);
  }
  line_ = t.argCount;
  AppendInt(line_, r.n);
  Line(line_);
  Line(st.globalSearch ? t.globalColumns1 : t.localColumns1);
  Line(st.globalSearch ? t.globalColumns2 : t.localColumns2);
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
      AppendReal(line_, w.gridStep[i] * st.nmAccuracy, kTraceWidth);
    }
    Line(line_);
  }
}

void TraceWriter::StepRecord(const SearchReport& r, const RunState& st) {
  const TraceTexts& t = Texts();
  Line("");
  if (st.globalSearch) {
    line_ = t.globality;
    AppendInt(line_, r.globality);
    Line(line_);
    Line(t.evalTitle);
    line_ = t.evalTotal;
    AppendInt(line_, r.evalCount);
    line_ += t.evalLast;
    AppendInt(line_, r.lastImproveCount);
    Line(line_);
  } else {
    line_ = t.localEvals;
    AppendInt(line_, r.evalCount);
    Line(line_);
  }
  line_ = t.value;
  AppendReal(line_, r.objectiveValue, kTraceWidth);
  line_ += t.variables;
  Line(line_);
  line_.clear();
  for (int i = 0; i < r.n; ++i) {
    AppendReal(line_, r.point[i], kTraceWidth);
    line_ += ' ';
    if ((i + 1) % kPointsPerLine == 0 || i + 1 == r.n) {
      Line(line_);
      line_.clear();
    }
  }
  Flush();
}

void TraceWriter::Record(const SearchReport& r, const SearchWork& w, const RunState& st) {
  const TraceTexts& t = Texts();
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
      if (mode_ == TraceMode::kSteps) StepRecord(r, st);
      return;
    case SearchEvent::kNewMinimum:
    case SearchEvent::kKnownMinimum:
      if (mode_ == TraceMode::kNone) return;
      Line("");
      line_ = st.globalSearch ? t.globalResult : t.localResult;
      line_ += r.event == SearchEvent::kNewMinimum ? t.newMinimum : t.knownMinimum;
      Line(line_);
      StepRecord(r, st);
      Close();
      return;
    case SearchEvent::kSearchEnd:
      if (mode_ == TraceMode::kNone) return;
      Open();
      Line("");
      Line(t.searchEnd);
      Close();
      return;
  }
}

}  // namespace search
