#pragma once
// Key codes: one byte per key. Ordinary keys give their CP866 character,
// extended keys their PC scan code + 128 (so they share 128..255 with the
// Cyrillic letters; typed Cyrillic always arrives as an ordinary key).
#include <cstdint>

namespace platform::key {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kCtrlY = 25;  // redo in the key loop
constexpr int kCtrlZ = 26;  // undo in the key loop
constexpr int kEsc = 27;
constexpr int kSlash = 47;

constexpr int kExtended = 128;  // scan code offset
constexpr int kF1 = 187;
constexpr int kF2 = 188;
constexpr int kF3 = 189;
constexpr int kF4 = 190;
constexpr int kF5 = 191;
constexpr int kF6 = 192;
constexpr int kF7 = 193;
constexpr int kF8 = 194;
constexpr int kF9 = 195;
constexpr int kF10 = 196;
constexpr int kHome = 199;
constexpr int kUp = 200;
constexpr int kPgUp = 201;
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kEnd = 207;
constexpr int kDown = 208;
constexpr int kPgDn = 209;
constexpr int kIns = 210;
constexpr int kDel = 211;
constexpr int kCtrlLeft = 243;
constexpr int kCtrlRight = 244;

// Alt+letter: scan code of the letter's key + 128 (Alt-Q = 16 + 128 ...).
int AltLetter(char latinLetter);

}  // namespace platform::key
