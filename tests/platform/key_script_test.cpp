/*
 * Tests the text notation for key presses: ParseKeyScript turns a script into key codes or fails
 * with a message, and KeyFromName resolves the name inside a pair of braces. One table lists
 * scripts that parse, another lists faulty ones with a part of the message each must produce. The
 * last test pushes parsed keys into a HeadlessConsole to show how the idle marker, which travels
 * in the same vector as the keys, affects polling and blocking reads.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/keys.h"

namespace {

using namespace platform::key;
using platform::HeadlessConsole;

struct ScriptCase {
  const char* name;
  std::string script;
  std::vector<int> keys;
};

class ParsesTo : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ParsesTo, Keys) {
  const ScriptCase& c = GetParam();
  std::vector<int> keys;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript(c.script, keys, error)) << c.name << ": " << error;
  EXPECT_EQ(keys, c.keys) << c.name;
}

// Only an opening brace needs doubling: {{x} reads as a literal {, then x, then a lone } that
// stands for itself. Ctrl letters map to their place in the alphabet, so {Ctrl-A} is 1, and Alt
// letters ignore case, so {Alt-q} equals AltLetter('Q').
INSTANTIATE_TEST_SUITE_P(
    Scripts, ParsesTo,
    ::testing::Values(
        ScriptCase{"plain text", "A1*2", {'A', '1', '*', '2'}},
        ScriptCase{"line ends ignored", "a\nb\r\nc", {'a', 'b', 'c'}},
        ScriptCase{"spaces and tabs are keys", " \t", {' ', kTab}},
        ScriptCase{"Cyrillic to CP866", "Да", {0x84, 0xA0}},
        ScriptCase{"box drawing", "│═", {0xB3, 0xCD}},
        ScriptCase{"named keys", "{Enter}{Esc}{Tab}{Backspace}", {kEnter, kEsc, kTab, kBackspace}},
        ScriptCase{"cursor keys", "{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}",
                   {kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn}},
        ScriptCase{"Ins Del Ctrl", "{Ins}{Del}{CtrlLeft}{CtrlRight}", {kIns, kDel, kCtrlLeft, kCtrlRight}},
        ScriptCase{"function keys", "{F1}{F5}{F10}", {kF1, kF5, kF10}},
        ScriptCase{"Alt letters", "{Alt-A}{Alt-Z}{Alt-q}", {AltLetter('A'), AltLetter('Z'), AltLetter('Q')}},
        ScriptCase{"Ctrl letters", "{Ctrl-Z}{ctrl-y}{Ctrl-A}", {kCtrlZ, kCtrlY, 1}},
        ScriptCase{"names ignore case", "{enter}{F10}{pgdn}", {kEnter, kF10, kPgDn}},
        ScriptCase{"brace doubled", "{{x}", {'{', 'x', '}'}},
        ScriptCase{"lone closing brace", "}", {'}'}},
        ScriptCase{"idle marker", "/Q{Idle}{Esc}", {kSlash, 'Q', HeadlessConsole::kIdle, kEsc}},
        ScriptCase{"empty", "", {}}));

struct BadCase {
  const char* name;
  std::string script;
  const char* errorPart;  // must appear in the message
};

class Rejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(Rejects, WithLineAndReason) {
  const BadCase& c = GetParam();
  std::vector<int> keys;
  std::string error;
  EXPECT_FALSE(platform::ParseKeyScript(c.script, keys, error)) << c.name;
  EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Rejects,
    ::testing::Values(BadCase{"unknown name", "ab{Enterr}", "unknown key {Enterr}"},
                      BadCase{"no F11", "{F11}", "unknown key {F11}"},
                      BadCase{"Alt with a digit", "{Alt-1}", "unknown key"},
                      BadCase{"Ctrl with a digit", "{Ctrl-1}", "unknown key"},
                      BadCase{"empty braces", "{}", "unknown key {}"},
                      BadCase{"unclosed at end", "abc{Ent", "line 1"},
                      BadCase{"unclosed before line end", "x\ny{Enter\n}", "line 2"},
                      BadCase{"line counted", "a\nb\n{Nope}", "line 3"},
                      BadCase{"character without a key", "x€", "no key types"},
                      BadCase{"NUL", std::string("a\0b", 3), "no key types \"\\x00\""},
                      BadCase{"NUL in a name", std::string("{F\0}", 4), "unknown key {F\\x00}"},
                      BadCase{"malformed UTF-8", "a\xC3", "malformed"}));

// A message never carries a control character of the script itself.
TEST(KeyScript, ErrorsShowNoControlCharacter) {
  for (const std::string& script : {std::string("a\0b", 3), std::string("{\0\x1B[2J}", 6), std::string("\x7F")}) {
    std::vector<int> keys;
    std::string error;
    platform::ParseKeyScript(script, keys, error);
    // Without the cast, a UTF-8 byte such as 0xD0 would be negative where char is signed and would
    // fail the comparison with 0x20.
    for (char ch : error) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) << error;
  }
}

// The result 0 means that no key has this name. The prefixes Alt- and Ctrl- need exactly one
// letter after them.
TEST(KeyScript, KeyFromNameKnowsNothingElse) {
  EXPECT_EQ(platform::KeyFromName("Idle"), HeadlessConsole::kIdle);
  EXPECT_EQ(platform::KeyFromName("F0"), 0);
  EXPECT_EQ(platform::KeyFromName("Alt-"), 0);
  EXPECT_EQ(platform::KeyFromName("Alt-AB"), 0);
  EXPECT_EQ(platform::KeyFromName("Ctrl-"), 0);
  EXPECT_EQ(platform::KeyFromName("Ctrl-ZZ"), 0);
  EXPECT_EQ(platform::KeyFromName(""), 0);
}

TEST(KeyScript, IdleHoldsTheRestBackUntilTheProgramBlocks) {
  std::vector<int> keys;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript("a{Idle}b", keys, error));
  HeadlessConsole console;
  // The queue now holds a, the idle mark and b. With a read, the mark is in front, so KeyWaiting
  // says no although b is queued; the blocking ReadKey drops the mark and returns b. The next read
  // finds nothing left and throws.
  for (int k : keys) console.Push(k);
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), 'a');
  EXPECT_FALSE(console.KeyWaiting());  // a search polling here would go on
  EXPECT_EQ(console.ReadKey(), 'b');   // a blocking read gets past the mark
  EXPECT_THROW(console.ReadKey(), platform::ScriptEnded);
}

}  // namespace
