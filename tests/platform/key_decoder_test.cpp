/*
 * Checks how KeyDecoder turns raw terminal bytes into one-byte key codes, which it appends to the
 * caller's vector. Feed emits a key as soon as the bytes settle it; an unfinished escape sequence
 * or UTF-8 character stays inside the decoder, as Pending reports, until more bytes or Timeout
 * resolve it. Tables of cases drive two parameterized tests, one for input that is complete by
 * itself and one for input that needs the timeout. Two further tests cover input split into single
 * bytes and pseudo-random noise.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

using namespace platform::key;
using platform::KeyDecoder;

// Feeds `bytes`, then (when `timeout`) the escape-delay timeout.
std::vector<int> Decode(const std::string& bytes, bool timeout = false) {
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(bytes, keys);
  if (timeout) d.Timeout(keys);
  return keys;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

class DecodesTo : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodesTo, Keys) {
  const DecodeCase& c = GetParam();
  // No timeout is given here, so the expected keys must come out of the bytes alone.
  EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
  // Whatever the bytes, the decoder ends up ready for the next key.
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(c.bytes, keys);
  d.Timeout(keys);
  EXPECT_FALSE(d.Pending()) << c.name;
}

// Literals such as "\xAC" "a" are split because a hex escape swallows the hex digits after it, and
// a is one. Malformed input is dropped without taking the next key along: C0 AF is a two-byte
// spelling of / and yields nothing, yet the a behind it arrives. Valid characters come out as
// CP866 codes, so D1 8F (я) gives 0xEF.
INSTANTIATE_TEST_SUITE_P(
    Ordinary, DecodesTo,
    ::testing::Values(
        DecodeCase{"letters", "aZ/", {'a', 'Z', kSlash}},
        DecodeCase{"backspace as DEL", "\x7f", {kBackspace}},
        DecodeCase{"backspace as BS", "\x08", {kBackspace}},
        DecodeCase{"enter as CR", "\r", {kEnter}},
        DecodeCase{"enter as LF", "\n", {kEnter}},
        DecodeCase{"tab", "\t", {kTab}},
        DecodeCase{"Ctrl+C is a key", "\x03", {3}},
        DecodeCase{"Ctrl+Z and Ctrl+Y are keys", "\x1a\x19", {kCtrlZ, kCtrlY}},
        DecodeCase{"NUL is no key", std::string("\0a", 2), {'a'}},
        DecodeCase{"Cyrillic А я Ё ё", "\xD0\x90\xD1\x8F\xD0\x81\xD1\x91", {0x80, 0xEF, 0xF0, 0xF1}},
        DecodeCase{"box drawing and No sign", "\xE2\x95\x90\xE2\x84\x96", {0xCD, 0xFC}},
        DecodeCase{"character CP866 lacks", "\xE2\x82\xAC" "a", {'a'}},
        DecodeCase{"overlong slash", "\xC0\xAF" "a", {'a'}},
        DecodeCase{"cut UTF-8 then letter", "\xD0" "a", {'a'}},
        DecodeCase{"stray continuation", "\x90" "b", {'b'}},
        DecodeCase{"surrogate", "\xED\xA0\x80" "c", {'c'}}));

// The modifier parameter is 1 plus a bit mask of Shift 1, Alt 2 and Ctrl 4. In ESC [1;5D, 5 - 1 =
// 4 is Ctrl, and 6 - 1 = 5 still holds the Ctrl bit, so both give kCtrlLeft; 2 and 3 lack it and
// give plain kLeft. Up has no Ctrl form here and stays kUp. An ESC followed by a byte that can't
// continue it becomes kEsc at once, and that byte is then decoded afresh.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodesTo,
    ::testing::Values(
        DecodeCase{"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
        DecodeCase{"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},
        DecodeCase{"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {kHome, kEnd, kHome, kEnd}},
        DecodeCase{"VT220 editing keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
                   {kHome, kIns, kDel, kEnd, kPgUp, kPgDn}},
        DecodeCase{"rxvt Home End", "\x1b[7~\x1b[8~", {kHome, kEnd}},
        DecodeCase{"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {kF1, kF2, kF3, kF4}},
        DecodeCase{"VT220 F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {kF1, kF2, kF3, kF4, kF5}},
        DecodeCase{"F6-F10 skip 16", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {kF6, kF7, kF8, kF9, kF10}},
        DecodeCase{"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {kF1, kF2, kF3, kF4, kF5}},
        DecodeCase{"xterm Ctrl+Left/Right", "\x1b[1;5D\x1b[1;5C", {kCtrlLeft, kCtrlRight}},
        DecodeCase{"Ctrl+Shift counts as Ctrl", "\x1b[1;6D", {kCtrlLeft}},
        DecodeCase{"Shift+Left is Left", "\x1b[1;2D", {kLeft}},
        DecodeCase{"Alt+Left is Left", "\x1b[1;3D", {kLeft}},
        DecodeCase{"Ctrl+Up is Up", "\x1b[1;5A", {kUp}},
        DecodeCase{"old xterm SS3 Ctrl+Left", "\x1bO5D", {kCtrlLeft}},
        DecodeCase{"rxvt Ctrl+Left/Right", "\x1bOd\x1bOc", {kCtrlLeft, kCtrlRight}},
        DecodeCase{"rxvt Shift arrows", "\x1b[a\x1b[d", {kUp, kLeft}},
        DecodeCase{"rxvt Ctrl+PgUp", "\x1b[5^", {kPgUp}},
        DecodeCase{"rxvt Shift+Home Ins Del then a letter", "\x1b[7$\x1b[2$\x1b[3$x", {kHome, kIns, kDel, 'x'}},
        DecodeCase{"modified F5 and Del", "\x1b[15;5~\x1b[3;2~", {kF5, kDel}},
        DecodeCase{"xterm modified F1", "\x1b[1;2P", {kF1}},
        DecodeCase{"keypad application mode", "\x1bOp\x1bOy\x1bOM\x1bOk", {'0', '9', kEnter, '+'}},
        DecodeCase{"Alt+letter", "\x1bx\x1bQ", {AltLetter('X'), AltLetter('Q')}},
        DecodeCase{"Esc twice then arrow", "\x1b\x1b[A", {kEsc, kUp}},
        DecodeCase{"Esc then digit", "\x1b" "5", {kEsc, '5'}},
        DecodeCase{"Esc then Cyrillic", "\x1b\xD0\x91", {kEsc, 0x81}}));

// The letter after a sequence shows that it was consumed up to its final byte and no further. A $
// ends the one-parameter rxvt form ESC [2$, but in ESC [2;1$y it is an intermediate byte, so the y
// must be swallowed too. A control byte inside a sequence discards what came before and still
// counts itself: 0x03 gives key 3, and ESC opens a new sequence.
INSTANTIATE_TEST_SUITE_P(
    Dropped, DecodesTo,
    ::testing::Values(
        DecodeCase{"F11 F12", "\x1b[23~\x1b[24~x", {'x'}},
        DecodeCase{"unknown final", "\x1b[5z" "a", {'a'}},
        DecodeCase{"unknown tilde number", "\x1b[99~" "a", {'a'}},
        DecodeCase{"huge number", "\x1b[99999999999999~" "a", {'a'}},
        DecodeCase{"SGR mouse report", "\x1b[<0;10;5M" "a", {'a'}},
        DecodeCase{"private reply", "\x1b[?1;2c" "a", {'a'}},
        DecodeCase{"mode report with intermediate", "\x1b[2;1$y" "a", {'a'}},
        DecodeCase{"overlong parameters", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1D" "a", {'a'}},
        DecodeCase{"focus event", "\x1b[I\x1b[O" "a", {'a'}},
        DecodeCase{"keypad 5", "\x1b[G" "a", {'a'}},
        DecodeCase{"Linux console unknown", "\x1b[[Z" "a", {'a'}},
        DecodeCase{"sequence broken by a control byte", "\x1b[1\x03", {3}},
        DecodeCase{"sequence broken by ESC restarts", "\x1b[1\x1b[B", {kDown}}));

struct TimeoutCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

class AfterTimeout : public ::testing::TestWithParam<TimeoutCase> {};

// The vector is empty before Timeout, so the keys compared at the end are the ones Timeout added.
TEST_P(AfterTimeout, Keys) {
  const TimeoutCase& c = GetParam();
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(c.bytes, keys);
  EXPECT_TRUE(keys.empty()) << c.name << ": nothing is decided before the timeout";
  EXPECT_TRUE(d.Pending()) << c.name;
  d.Timeout(keys);
  EXPECT_EQ(keys, c.keys) << c.name;
  EXPECT_FALSE(d.Pending());
}

// ESC O may be Alt-O or the start of an arrow such as ESC O A, so only silence decides it. ESC [
// has no such reading as a key, and the timeout discards it.
INSTANTIATE_TEST_SUITE_P(
    Lone, AfterTimeout,
    ::testing::Values(TimeoutCase{"lone ESC is Esc", "\x1b", {kEsc}},
                      TimeoutCase{"ESC O is Alt-O", "\x1bO", {AltLetter('O')}},
                      TimeoutCase{"ESC [ is dropped", "\x1b[", {}},
                      TimeoutCase{"half a sequence is dropped", "\x1b[1;5", {}},
                      TimeoutCase{"half a character is dropped", "\xD0", {}}));

TEST(KeyDecoder, SplitsAcrossFeedsLikeOneRead) {
  // Terminal input arrives in arbitrary chunks; byte-by-byte must match.
  const std::string bytes = "\x1b[1;5Dq\xD0\x96\x1b[15~\x1bOP\x1bz";
  KeyDecoder d;
  std::vector<int> keys;
  for (char c : bytes) d.Feed(static_cast<std::uint8_t>(c), keys);
  EXPECT_EQ(keys, Decode(bytes));
  // The literal list is needed as well, since a fault common to both ways of feeding would pass
  // the comparison above. D0 96 (Ж) gives 0x86, and the input ends in a complete Alt-Z, so no
  // timeout is called for.
  EXPECT_EQ(keys, (std::vector<int>{kCtrlLeft, 'q', 0x86, kF5, kF1, AltLetter('Z')}));
}

TEST(KeyDecoder, EveryByteSequenceEndsReadyWithValidKeys) {
  // Any noise: keys are always 1..255 and a timeout always settles it.
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d;
    std::vector<int> keys;
    const int length = 1 + round % 12;
    for (int i = 0; i < length; ++i) {
      // Unsigned arithmetic wraps by definition, and the fixed start value makes a failing round
      // repeatable. The seed lives outside the loop, so it runs on from round to round.
      seed = seed * 1103515245u + 12345u;
      // Bias towards the interesting bytes.
      const std::uint8_t pool[] = {0x1b, '[', 'O', '1', ';', '5', '~', 'A', 0xD0, 0x90, 0xE2, 0x7f, 0, 'z'};
      // About one byte in three is arbitrary and the others come from the pool. The choices use
      // the higher bits of the seed because the low bits of such a generator repeat after short
      // periods.
      const std::uint8_t b = (seed >> 16) % 3 == 0 ? static_cast<std::uint8_t>(seed >> 8)
                                                   : pool[(seed >> 20) % sizeof pool];
      d.Feed(b, keys);
    }
    d.Timeout(keys);
    EXPECT_FALSE(d.Pending());
    for (int k : keys) ASSERT_TRUE(k >= 1 && k <= 255) << "round " << round << " key " << k;
  }
}

}  // namespace
