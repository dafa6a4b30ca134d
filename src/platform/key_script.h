#pragma once
// Key scripts: UTF-8 text typed key by key (headless runs, tests). Every
// character is its key (Cyrillic and box drawing become their CP866 codes);
// line ends are ignored so a script can be laid out freely; "{Name}" is a
// special key (Enter, Esc, Tab, Backspace, Up, Down, Left, Right, Home, End,
// PgUp, PgDn, Ins, Del, F1..F10, CtrlLeft, CtrlRight, Alt-A..Alt-Z), names
// matched without regard to case; "{{" types "{"; "{Idle}" holds the rest
// back until the program blocks reading a key (HeadlessConsole::kIdle).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The key code of a special-key name ("Enter", "F5", "Alt-Q", "Idle" ...),
// or 0 when there is no such key.
int KeyFromName(std::string_view name);

// Parses `script` into `keys`. On a fault (unknown or unclosed "{Name}", a
// character no key types, malformed UTF-8) returns false with `error` saying
// what and on which line; `keys` then holds what came before it.
bool ParseKeyScript(std::string_view script, std::vector<int>& keys, std::string& error);

}  // namespace platform
