#pragma once
// What the command line asks for.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/heap.h"

namespace toolkit {
class HelpFile;
}

namespace app {

struct Options {
  bool mono = false;
  std::size_t heap = platform::Heap::kDefaultBudget;
  std::string keysScript;  // --keys: run headless from this key script
  std::string dumpFile;    // --dump: write the final screen here (UTF-8)
  std::string chartDir;    // --chart-dir: headless charts as PNG files
  std::string resultFile;  // --result: the last search as JSON at the end
  std::string table;       // the table to load at start, or empty
  std::string programDir;  // directory of the running executable, ending in "/"
  // Where unsaved work goes when the terminal is lost, and whose notices the
  // start shows; "" (headless runs, tests) keeps and tells nothing.
  std::string stateDir;
  // The last place unsaved work may go when neither the state directory nor
  // the table's own directory can take it; "" with stateDir in headless runs.
  std::string tempDir;
  // A help file already read, used instead of looking for one (a caller
  // that runs many sessions reads it once); none: looked up at start.
  std::shared_ptr<toolkit::HelpFile> help;
};

}  // namespace app
