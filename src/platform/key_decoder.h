#pragma once
// Turns the bytes a terminal sends into the program's one-byte key codes
// (platform/keys.h). A pure state machine: the back end feeds it bytes as
// they arrive and a timeout when no byte followed a lone ESC for a while;
// no reading and no clock in here, so every sequence is testable.
//
// Understood: xterm, VT220, rxvt and Linux console sequences (CSI "ESC [",
// SS3 "ESC O", xterm modifiers such as "ESC [1;5D"), ESC + letter as Alt,
// and UTF-8 text (Cyrillic and box drawing become their CP866 codes).
// Sequences with no key of the PC keyboard behind them are dropped whole.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class KeyDecoder {
 public:
  // Decodes one byte; finished keys are appended to `keys`.
  void Feed(std::uint8_t byte, std::vector<int>& keys);
  void Feed(const std::string& bytes, std::vector<int>& keys);
  // No byte came for the escape delay: a lone ESC is the Esc key, ESC O is
  // Alt-O, and any other unfinished sequence is dropped.
  void Timeout(std::vector<int>& keys);
  // True while a sequence is unfinished (the back end then waits at most
  // the escape delay for the next byte before calling Timeout).
  bool Pending() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFn, kUtf8 };

  void Ground(std::uint8_t byte, std::vector<int>& keys);
  void Escape(std::uint8_t byte, std::vector<int>& keys);
  void Csi(std::uint8_t byte, std::vector<int>& keys);
  void Ss3(std::uint8_t byte, std::vector<int>& keys);
  void Utf8(std::uint8_t byte, std::vector<int>& keys);
  void Reset();

  // Parameters of a CSI or SS3 sequence: first number and modifier.
  int Param(int index, int absent) const;

  State state_ = State::kGround;
  std::string params_;     // parameter and intermediate bytes seen so far
  bool overlong_ = false;  // the sequence outgrew params_; drop it at its end
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;       // continuation bytes still expected
  char32_t utf8Min_ = 0;   // smallest code point the lead byte allows
};

}  // namespace platform
