// The prompt line, the error window and the questions built on the editor.
#include "ui/prompts.h"

#include <charconv>
#include <string>

#include "platform/keys.h"
#include "platform/messages.h"
#include "ui/screen_layout.h"
#include "ui/status_area.h"

namespace ui {

using platform::Message;
using platform::Msg;
namespace {

namespace key = platform::key;

using layout::kMessageRow;
using layout::kPromptRow;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `at`; answers how many there were.
std::size_t Digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

// The digits-only line of AskNumber; at most 4 digits, so it always fits.
bool ParseWhole(std::string_view text, unsigned& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Unsigned decimal text already checked against the number grammar, as the
// nearest real; false when it lies beyond the largest one. A value below the
// smallest real reads as 0.
bool ConvertUnsigned(std::string_view digits, bool negativeExponent, platform::Real& result) {
#ifdef KALDIMO_REAL48
  (void)negativeExponent;  // the 6-byte parser reads tiny values as 0 itself
  return platform::Real48::Parse(digits, result);
#else
  // from_chars is the same grammar without a leading sign, and unlike
  // strtold it does not depend on the locale's decimal point.
  const char* first = digits.data();
  const char* last = first + digits.size();
  const auto [end, ec] = std::from_chars(first, last, result);
  if (ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return false;  // beyond the largest real
    result = 0;                           // below the smallest one
    return true;
  }
  return ec == std::errc() && end == last;
#endif
}

}  // namespace

bool ParseReal(std::string_view text, platform::Real& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t mantissaStart = at;
  std::size_t digits = Digits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += Digits(text, at);
  }
  if (digits == 0) return false;
  bool negativeExponent = false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (Digits(text, at) == 0) return false;
  }
  if (at != text.size()) return false;

  platform::Real result = 0;
  if (!ConvertUnsigned(text.substr(mantissaStart), negativeExponent, result)) return false;
  value = negative ? -result : result;
  return true;
}

void ShowPrompt(Ui& ui, std::string_view text) {
  ui.screen.Write(kPromptRow, 1, std::string(platform::TextScreen::kCols, ' '), ui.Colour(18));
  ui.screen.Write(kPromptRow, 1, text, ui.Colour(18));
}

void ShowError(Ui& ui, std::string_view text) {
  ui.console.Bell();
  const std::string message = std::string(text) + "  " + Message(Msg::kPressAnyKey);
  ui.screen.Write(kMessageRow, 1, message, ui.Colour(7));
  const int after = static_cast<int>(message.size()) + 1;
  ui.screen.PlaceCursor(kMessageRow, after > platform::TextScreen::kCols
                                         ? platform::TextScreen::kCols
                                         : after);
  // Straight from the console: any key dismisses the message, F1 included.
  // Help here would cover the very message it is about, and with no help
  // file its own missing-topic error would nest a new error window for
  // every F1 pressed.
  ui.console.ReadKey();
  ClearMessageLine(ui);
}

bool AskYesNo(Ui& ui, std::string_view question, char& answer) {
  SetEditCursor(ui, false);
  const std::string prompt = std::string(question) + " ";
  ShowPrompt(ui, prompt);
  const int col = static_cast<int>(prompt.size()) + 1;
  ui.screen.PlaceCursor(kPromptRow, col > platform::TextScreen::kCols ? platform::TextScreen::kCols
                                                                       : col);
  int key = 0;
  do {
    key = GetKey(ui);
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  } while (key != 'Y' && key != 'N' && key != key::kEsc);
  SetCursorShape(ui, ui.cursors.hidden);
  if (key == key::kEsc) return false;
  answer = static_cast<char>(key);
  return true;
}

bool AskNumber(Ui& ui, std::uint16_t low, std::uint16_t high, std::uint16_t& number) {
  const std::string complaint = Message(Msg::kNumberRangeFrom) + std::to_string(low) +
                                Message(Msg::kNumberRangeTo) + std::to_string(high) +
                                Message(Msg::kNumberRangeEnd);
  std::string line;
  for (;;) {
    if (!EditLine(ui, line, "1234567890", 4)) return false;
    unsigned value = 0;
    if (ParseWhole(line, value) && value >= low && value <= high) {
      number = static_cast<std::uint16_t>(value);
      return true;
    }
    ShowError(ui, complaint);
  }
}

bool AskReal(Ui& ui, platform::Real& value) {
  std::string line;
  for (;;) {
    if (!EditLine(ui, line, "1234567890-+.eE", 10)) return false;
    if (ParseReal(line, value)) return true;
    ShowError(ui, Message(Msg::kNotAReal));
  }
}

}  // namespace ui
