/*
 * Turns script text into a list of key codes in one pass from left to right. ParseKeyScript moves
 * a byte position through the text: line ends are skipped, a name in braces is looked up by
 * KeyFromName, and other characters are decoded and mapped to CP866. The first fault stops the
 * pass and is reported with the line reached, the quoted text made printable by Escaped.
 */
#include "platform/key_script.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"

namespace platform {
namespace {

// Limits the bytes between braces. The longest names in the table, Backspace and CtrlRight, take
// 9, so a stray "{" far from any "}" is reported as unclosed, not as a long unknown name.
constexpr std::size_t kLongestName = 16;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

constexpr std::array<std::pair<std::string_view, int>, 27> kNames{{
    {"Enter", key::kEnter},     {"Esc", key::kEsc},         {"Tab", key::kTab},
    {"Backspace", key::kBackspace},                         {"Up", key::kUp},
    {"Down", key::kDown},       {"Left", key::kLeft},       {"Right", key::kRight},
    {"Home", key::kHome},       {"End", key::kEnd},         {"PgUp", key::kPgUp},
    {"PgDn", key::kPgDn},       {"Ins", key::kIns},         {"Del", key::kDel},
    {"F1", key::kF1},           {"F2", key::kF2},           {"F3", key::kF3},
    {"F4", key::kF4},           {"F5", key::kF5},           {"F6", key::kF6},
    {"F7", key::kF7},           {"F8", key::kF8},           {"F9", key::kF9},
    {"F10", key::kF10},         {"CtrlLeft", key::kCtrlLeft},
    {"CtrlRight", key::kCtrlRight},                         {"Idle", HeadlessConsole::kIdle},
}};

// A message quotes the script: control characters (a NUL above all) would
// reach the terminal as they are, so they are written as \xNN.
std::string Escaped(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass unchanged, so quoted Cyrillic stays readable; NUL becomes \x00 and
    // DEL \x7F.
    if (b >= 0x20 && b != 0x7F) {
      out += ch;
      continue;
    }
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

int KeyFromName(std::string_view name) {
  for (const auto& [n, code] : kNames)
    if (SameName(name, n)) return code;
  if (name.size() == 5 && SameName(name.substr(0, 4), "Alt-") &&
      std::isalpha(static_cast<unsigned char>(name[4])))
    return key::AltLetter(name[4]);
  // Ctrl+letter is the letter's control code (Ctrl-Z 26, Ctrl-Y 25).
  if (name.size() == 6 && SameName(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5])))
    return std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1;
  return 0;
}

bool ParseKeyScript(std::string_view script, std::vector<int>& keys, std::string& error) {
  int line = 1;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c == '{') {
      // Must come before the search for "}": otherwise "{{Up}" would be taken as the unknown name
      // "{Up" and not as "{" followed by typed text.
      if (pos + 1 < script.size() && script[pos + 1] == '{') {
        keys.push_back('{');
        pos += 2;
        continue;
      }
      const std::size_t close = script.find('}', pos + 1);
      const std::size_t nl = script.find('\n', pos + 1);
      if (close == std::string_view::npos || (nl != std::string_view::npos && nl < close) ||
          close - pos - 1 > kLongestName)
        return fail("\"{\" without a closing \"}\" (type \"{{\" for a \"{\")");
      const std::string_view name = script.substr(pos + 1, close - pos - 1);
      const int code = KeyFromName(name);
      // Compared with exactly 0, because {Idle} gives -1 and is a valid entry.
      if (code == 0) return fail("unknown key {" + Escaped(name) + "}");
      keys.push_back(code);
      pos = close + 1;
      continue;
    }
    // DecodeUtf8 has to move pos past the character, since nothing else on this path does and the
    // loop would not end.
    const char32_t cp = DecodeUtf8(script, pos);
    if (cp == 0xFFFD) return fail("malformed UTF-8");
    // ASCII keeps its value, so a tab gives 9 and a lone "}" gives 125; NUL gives 0 and is refused
    // below.
    const int code = cp < 0x80 ? static_cast<int>(cp) : UnicodeToCp866(cp);
    if (code <= 0) {
      std::string shown;
      AppendUtf8(shown, cp);
      return fail("no key types \"" + Escaped(shown) + "\"");
    }
    keys.push_back(code);
  }
  return true;
}

}  // namespace platform
