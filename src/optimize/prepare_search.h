#pragma once
// Getting the sheet ready for a search and reading the problem from it:
// the translation with its check replay, the work storage, and the
// problem's vectors from the bound blocks.
#include "formula/engine.h"
#include "optimize/problem_binding.h"
#include "search/search_state.h"
#include "ui/ui.h"

namespace optimize {

using platform::Real;

// Shows "Ждите, осуществляется трансляция.", takes the work storage,
// recalculates, checks every formula and records the translation, replays
// it once in check mode and binds the replay to the problem. On success
// `work` points at the (uninitialised) work storage. False refuses the
// search: "Мало памяти." when the heap is short, the cursor on the first
// formula that fails (or no longer parses), or the engine's "Ошибка в
// трансляторе.". The caller releases the translation afterwards in every
// case (Engine::ReleaseTranslation frees the work storage with it).
bool PrepareSearch(ui::Ui& ui, formula::Engine& engine, const ProblemBinding& problem,
                   search::SearchWork*& work);

// Reads the start point, the bounds and the accuracies from their blocks
// into `work` and checks them; false after showing the first fault. The
// argument cells and the function cell must still hold numbers or
// formulas, and no bound, start or accuracy cell may hold a text (trial
// values written into such cells would corrupt them); an empty bound,
// start or accuracy position reads as 0, as a formula reads it.
bool LoadProblem(ui::Ui& ui, const ProblemBinding& problem, search::SearchWork& work);

}  // namespace optimize
