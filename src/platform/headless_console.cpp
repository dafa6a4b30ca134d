#include "platform/headless_console.h"

namespace platform {

int HeadlessConsole::ReadKey() {
  // A blocking read is the moment an {Idle} mark waits for.
  while (!keys_.empty() && keys_.front() == kIdle) keys_.pop_front();
  if (keys_.empty()) throw ScriptEnded();
  if (keys_.front() == kHangup) {
    lost_ = true;
    throw ScriptEnded();
  }
  const int key = keys_.front();
  keys_.pop_front();
  if (onRead) onRead(key);
  return key;
}

bool HeadlessConsole::KeyWaiting() {
  // Keys behind an {Idle} mark are held back until the program blocks.
  // A hang-up "has a key", as the terminal's does.
  return !keys_.empty() && keys_.front() != kIdle;
}

}  // namespace platform
