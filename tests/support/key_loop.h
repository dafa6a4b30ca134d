#pragma once
// A session run as RunSession runs it (start, key-loop passes until Quit,
// the key script's end caught) but kept in the caller's hands, so that a
// test can look into its state between the keys.
#include <functional>

#include "app/session.h"
#include "app/session_state.h"
#include "platform/console.h"

namespace kaldimo_test {

// `beforePass` runs before every pass of the key loop, so that the next key
// read is one the key loop reads itself. Answers true when the keys ran out.
inline bool RunKeyLoop(app::Session& s, const std::function<void()>& beforePass = {}) {
  try {
    app::StartUp(s);
    while (!s.quit) {
      if (beforePass) beforePass();
      app::KeyLoopPass(s);
    }
  } catch (const platform::ScriptEnded&) {
    return true;
  }
  return false;
}

}  // namespace kaldimo_test
