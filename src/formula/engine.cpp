/*
 * Evaluates single formula texts and manages the lifetime of a translation. The recorded list,
 * workspace, work block and compiled form are dropped together by ReleaseTranslation, which
 * BeginTranslation and the destructor also call. Recording through Evaluate discards the compiled
 * form first.
 */
#include "formula/engine.h"

#include "formula/internal/compiled_replay.h"
#include "formula/parser.h"
#include "platform/variant.h"

namespace formula {

int ReplayBinding::ArgCount() const {
  // Both ends count: rows 3 to 7 give 5, a single cell gives 1, reversed corners give 0.
  if (col1 == col2) return row2 >= row1 ? row2 - row1 + 1 : 0;
  return col2 >= col1 ? col2 - col1 + 1 : 0;
}

Engine::Engine(sheet::Sheet& sheet, platform::Heap& heap, EngineHost& host)
    : sheet_(sheet), heap_(heap), host_(host), translation_(heap),
      compiled_(std::make_unique<CompiledReplay>(heap)) {}

Engine::~Engine() { ReleaseTranslation(); }

EvalResult Engine::Evaluate(std::uint16_t col, std::uint16_t row, std::string_view text,
                            bool record) {
  // A list that grows is no longer the one compiled.
  if (record) compiled_->Release();
  Parser p(sheet_, host_, record ? &translation_ : nullptr, memoryEnough_, workspace_.get());
  return p.Run(col, row, text);
}

bool Engine::BeginTranslation() {
  ReleaseTranslation();
  workspace_ = std::make_unique<linalg::Workspace>();
  // Measured after the release above, so memory an earlier translation held counts as free.
  memoryEnough_ = heap_.Free() >= platform::Variant::kSearchThreshold;
  return memoryEnough_;
}

void* Engine::TakeWorkStorage(std::size_t size) {
  // Freed before the new request, so the old contents are lost even if that fails.
  if (work_ != nullptr) heap_.Release(work_, workSize_);
  work_ = heap_.Allocate(size);
  workSize_ = work_ != nullptr ? size : 0;
  if (work_ == nullptr) memoryEnough_ = false;
  return work_;
}

bool Engine::ReplayCompiled() const { return compiled_->Ready(); }
std::size_t Engine::CompiledReplayBytes() const { return compiled_->Bytes(); }
void Engine::ReleaseCompiledReplay() { compiled_->Release(); }

void Engine::ReleaseTranslation() {
  compiled_->Release();
  translation_.Release();
  workspace_.reset();
  if (work_ != nullptr) heap_.Release(work_, workSize_);
  // Cleared so that a repeated call cannot free the block twice.
  work_ = nullptr;
  workSize_ = 0;
}

}  // namespace formula
