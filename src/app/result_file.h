#pragma once
// --result: the last search of the session as a JSON document for
// scripts, in the shape docs/result-file.md describes.
#include <string>

#include "optimize/problem_binding.h"
#include "search/search_record.h"
#include "sheet/sheet.h"

namespace app {

// The document (UTF-8, ends with a newline). `bound` says whether the last
// Data bound a problem; the problem's blocks are read from `sheet` as they
// are now.
std::string ResultJson(const search::SearchRecord& record, const optimize::ProblemBinding& problem,
                       bool bound, const sheet::Sheet& sheet);

// Writes it to `path` through a temporary file that replaces the old one;
// false with `error` set when that fails.
bool WriteResultFile(const std::string& path, const std::string& json, std::string& error);

}  // namespace app
