/*
 * Builds the JSON text for a search and, as a separate step, puts finished text on disk.
 * ResultJson branches on whether the record holds a search: without one it returns a short
 * document early, otherwise it adds the outcome, the problem and the list of minima. Search
 * results come from the record, while the problem's cell values are read from the sheet at the
 * time of the call. The ordered JSON type keeps keys in the order they are inserted.
 */
#include "app/result_file.h"

#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "platform/messages.h"
#include "platform/variant.h"
#include "search/search_state.h"
#include "sheet/address.h"
#include "sheet/sheet.h"

namespace app {
namespace {

using nlohmann::ordered_json;
using platform::Msg;
using search::Real;

// A defined real as a JSON number (to the nearest double); null for the
// failed value of a search, which JSON cannot write.
ordered_json Number(Real v) {
  if (!search::IsDefinedValue(v)) return nullptr;
  return static_cast<double>(platform::Wide(v));
}

// An undefined element becomes null in its own place, so positions still match the arguments; `v`
// must hold at least `n` values.
ordered_json Vector(const Real* v, int n) {
  ordered_json out = ordered_json::array();
  for (int i = 0; i < n; ++i) out.push_back(Number(v[i]));
  return out;
}

ordered_json Block(const sheet::Sheet& s, const sheet::CellBlock& b, int n) {
  ordered_json values = ordered_json::array();
  // Cells of a block are numbered from 1 here, unlike the vectors above.
  for (int i = 1; i <= n; ++i)
    values.push_back(Number(sheet::CellValue(s, optimize::BlockCell(b, i))));
  // The library makes an object of a braced list when each element is a pair starting with a
  // string.
  return {{"cells", sheet::BlockText(b)}, {"values", values}};
}

ordered_json Problem(const optimize::ProblemBinding& p, const sheet::Sheet& s) {
  const int n = p.argCount;
  return {{"function", sheet::AddressText(p.functionCell)},
          {"arguments", Block(s, p.argBlock, n)},
          {"lower", Block(s, p.lowerBlock, n)},
          {"start", Block(s, p.startBlock, n)},
          {"upper", Block(s, p.upperBlock, n)},
          {"bits", Block(s, p.accuracyBlock, n)},
          {"accuracy", Number(p.nmAccuracy)}};
}

const char* Method(bool global) { return global ? "global" : "local"; }

struct Ending {
  const char* status;
  Msg message;
};

Ending EndingOf(search::SearchEnd end) {
  switch (end) {
    case search::SearchEnd::kConverged: return {"converged", Msg::kResultConverged};
    case search::SearchEnd::kKnownMinimum: return {"known_minimum", Msg::kResultKnownMinimum};
    case search::SearchEnd::kEndedByUser: return {"ended_by_user", Msg::kResultEndedByUser};
  }
  // A value without a case above ends here and is reported as converged, so a new ending needs its
  // own case.
  return {"converged", Msg::kResultConverged};
}

}  // namespace

std::string ResultJson(const search::SearchRecord& record, const optimize::ProblemBinding& problem,
                       bool bound, const sheet::Sheet& sheet) {
  ordered_json doc;
  doc["program"] = platform::Variant::kProgramName;
  doc["searched"] = record.Present();
  if (!record.Present()) {
    // dump() throws on a string that is not valid UTF-8, hence the UTF-8 form of the message.
    doc["message"] = platform::MessageUtf8(Msg::kResultsNone);
    doc["problem"] = bound ? Problem(problem, sheet) : ordered_json(nullptr);
    return doc.dump(2) + "\n";
  }
  const int n = record.ArgCount();
  const Ending ending = EndingOf(record.End());
  // Guards the reads of Minimum(0): with no minimum kept, `x` is [] and `fun` is null.
  const bool kept = record.Count() > 0;
  doc["x"] = kept ? Vector(record.Minimum(0).point.data(), n) : ordered_json::array();
  doc["fun"] = kept ? Number(record.Minimum(0).value) : ordered_json(nullptr);
  doc["nfev"] = record.TotalEvals();
  doc["nit"] = record.TotalIterations();
  // A converged search with Count() 0 gives false; one ended by the user with 3 minima also gives
  // false, though `x` and `fun` are filled.
  doc["success"] = kept && record.End() != search::SearchEnd::kEndedByUser;
  doc["status"] = ending.status;
  doc["message"] = platform::MessageUtf8(ending.message);
  doc["method"] = Method(record.StartedGlobal());
  doc["starts"] = {{"first", record.FirstStart()}, {"last", record.LastStart()}};
  doc["descents"] = record.Descents();
  doc["problem"] = Problem(problem, sheet);
  doc["before"] = Vector(record.Before().data(), n);
  ordered_json minima = ordered_json::array();
  // Entry 0 repeats the top-level `x` and `fun`; `nfev` here belongs to the one minimum, not the
  // whole search.
  for (int i = 0; i < record.Count(); ++i) {
    const search::KeptMinimum& m = record.Minimum(i);
    minima.push_back({{"fun", Number(m.value)},
                      {"x", Vector(m.point.data(), n)},
                      {"start", m.startNumber},
                      {"nfev", m.evalCount},
                      {"method", Method(m.global)}});
  }
  doc["minima"] = minima;
  return doc.dump(2) + "\n";
}

// On success `error` keeps whatever the caller had in it.
bool WriteResultFile(const std::string& path, const std::string& json, std::string& error) {
  switch (platform::ReplaceFile(path, json)) {
    case platform::WriteResult::kOk: return true;
    case platform::WriteResult::kCannotCreate: error = "cannot create " + path; return false;
    case platform::WriteResult::kCannotWrite: error = "cannot write " + path; return false;
  }
  return false;
}

}  // namespace app
