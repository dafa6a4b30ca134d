#pragma once
// The key reader, the line editors and the prompts on rows 2 and 3.
// Every text passed in or out is CP866.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_source.h"
#include "platform/real.h"
#include "ui/ui.h"

namespace ui {

// Reads one key (1..255); F1 shows the topic of the help context and is
// never returned.
int GetKey(Ui& ui);
// GetKey as the key source of a toolkit window (the file pick list).
class PromptKeys : public platform::KeySource {
 public:
  explicit PromptKeys(Ui& ui) : ui_(ui) {}
  int ReadKey() override { return GetKey(ui_); }

 private:
  Ui& ui_;
};
// Edits `line` in place on row 3; `allowed` empty allows every character.
// False when left with Esc (the line is then empty).
bool EditLine(Ui& ui, std::string& line, std::string_view allowed, int maximum);
// As EditLine, plus pseudographic input (F3) and the mode indicators.
bool EditCellLine(Ui& ui, std::string& line, std::string_view allowed, int maximum);
// As EditLine for names longer than the 79 columns of row 3 (file names):
// holds up to `maximum` characters, scrolling the row to keep the cursor in
// view. A line given longer than `maximum` is kept whole, never cut.
bool EditLongLine(Ui& ui, std::string& line, std::string_view allowed, std::size_t maximum);
// The most a file-name prompt holds: a whole path of the system.
inline constexpr std::size_t kMaxFileName = 4095;
void ShowPrompt(Ui& ui, std::string_view text);
// Tone, the message with "Нажмите любую клавишу." on row 3, wait for a key.
void ShowError(Ui& ui, std::string_view text);
// False on Esc; otherwise `answer` is 'Y' or 'N'.
bool AskYesNo(Ui& ui, std::string_view question, char& answer);
bool AskNumber(Ui& ui, std::uint16_t low, std::uint16_t high, std::uint16_t& number);
bool AskReal(Ui& ui, platform::Real& value);

// The strict decimal conversion of AskReal: an optional sign, digits with
// at most one decimal point (at least one digit on either side of it), an
// optional exponent of "e" or "E", an optional sign and at least one digit.
// Nothing else, not even spaces. False also when the value is too large
// for a real; a value too small for one becomes zero.
bool ParseReal(std::string_view text, platform::Real& value);

}  // namespace ui
