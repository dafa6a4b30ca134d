#include "commands/point.h"

#include <string>

#include "commands/address_input.h"
#include "commands/cursor.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "sheet/address.h"
#include "sheet/text_utils.h"
#include "ui/prompts.h"
#include "ui/screen_layout.h"
#include "ui/sheet_view.h"

namespace commands {

using platform::Message;
using platform::Msg;
namespace {

namespace key = platform::key;

constexpr int kLineMaximum = 79;

std::string CurrentAddress(const ui::Ui& ui) {
  return sheet::AddressText(ui.view.curCol, ui.view.curRow);
}

// Row 3 while pointing: first the echo with enough blanks to wipe a longer
// address shown before, then the echo with the address under the cursor.
void ShowEcho(ui::Ui& ui, const std::string& echo, std::size_t blanks, const std::string& shown) {
  ui.screen.Write(ui::layout::kMessageRow, 1, echo + sheet::Spaces(blanks), ui.Colour(24));
  ui.screen.Write(ui::layout::kMessageRow, 1, echo + shown, ui.Colour(24));
}

void ClearEchoLine(ui::Ui& ui) {
  ui.screen.Clear(1, ui::layout::kMessageRow, ui::layout::kScreenCols, ui::layout::kMessageRow,
                  ui.Colour(18));
}

// The upper limit keeps the code within one byte, so the later cast to char loses nothing.
bool Typeable(int keyCode) { return keyCode >= 32 && keyCode <= 254; }

// What one key does while pointing at a corner.
enum class PointStep { kMoved, kEnter, kEsc, kTyped, kIgnored };

// The cursor gets each key first, so a key that moves it is never taken as typed text. `keyCode`
// is set for every step, but the prompts use it only for kTyped.
PointStep ReadPointKey(ui::Ui& ui, int& keyCode) {
  keyCode = ui::GetKey(ui);
  if (MoveCursor(ui, keyCode)) {
    ui::ShowCellCursor(ui);
    return PointStep::kMoved;
  }
  if (keyCode == key::kEnter) return PointStep::kEnter;
  if (keyCode == key::kEsc) return PointStep::kEsc;
  if (Typeable(keyCode)) return PointStep::kTyped;
  return PointStep::kIgnored;
}

// How pointing at one corner of a block ended.
enum class Corner { kEsc, kPointed, kTyped };

// One corner pointed at with the cell cursor: Enter takes the cell under
// it; a typed character starts the block's text instead, alone in the echo
// for the first corner and behind the pointed first corner ("B3:") for the
// second, so that the user completes the second address by hand. After a
// move the prompt is shown again (Goto, F5, writes its own question there).
Corner PointCorner(ui::Ui& ui, const std::string& prompt, bool first, std::string& echo,
                   sheet::CellPos& corner) {
  for (;;) {
    ShowEcho(ui, echo, first ? 6 : 5, CurrentAddress(ui) + (first ? ":" : ""));
    int keyCode = 0;
    switch (ReadPointKey(ui, keyCode)) {
      case PointStep::kMoved: ui::ShowPrompt(ui, prompt); break;
      case PointStep::kIgnored: break;
      case PointStep::kEsc: return Corner::kEsc;
      case PointStep::kEnter:
        if (first) echo += CurrentAddress(ui) + ":";
        corner = sheet::CellPos{ui.view.curCol, ui.view.curRow};
        return Corner::kPointed;
      case PointStep::kTyped:
        if (first) {
          echo.assign(1, static_cast<char>(keyCode));
        } else {
          echo += static_cast<char>(keyCode);
        }
        return Corner::kTyped;
    }
  }
}

// The rest of a block typed on the edit line, from what the echo holds.
bool TypeBlock(ui::Ui& ui, const std::string& prefix, std::string& echo, sheet::CellBlock& block) {
  ui::ShowPrompt(ui, prefix + Message(Msg::kPointTypeBlock));
  if (!ui::EditLine(ui, echo, "", kLineMaximum) || echo.empty()) return false;
  const auto typed = ParseTypedBlock(echo);
  if (!typed) {
    ui::ShowError(ui, Message(Msg::kPointBadBlock));
    return false;
  }
  block = *typed;
  return true;
}

}  // namespace

bool PointCell(ui::Ui& ui, std::string_view title, sheet::CellPos& cell) {
  const std::string prefix(title);
  ui::ShowPrompt(ui, prefix + Message(Msg::kPointOrTypeCell));
  std::string echo;
  bool typing = false;
  while (!typing) {
    ShowEcho(ui, echo, 5, CurrentAddress(ui));
    int keyCode = 0;
    switch (ReadPointKey(ui, keyCode)) {
      case PointStep::kMoved:
      case PointStep::kIgnored:
        continue;
      case PointStep::kEsc:
        return false;
      case PointStep::kEnter:
        echo += CurrentAddress(ui);
        cell = sheet::CellPos{ui.view.curCol, ui.view.curRow};
        ClearEchoLine(ui);
        return true;
      case PointStep::kTyped:
        typing = true;
        echo.assign(1, static_cast<char>(keyCode));
        break;
    }
  }
  ui::ShowPrompt(ui, prefix + Message(Msg::kPointTypeCell));
  if (!ui::EditLine(ui, echo, "", kLineMaximum) || echo.empty()) return false;
  const auto typed = ParseTypedAddress(echo);
  if (!typed) {
    ui::ShowError(ui, Message(Msg::kNotACell));
    return false;
  }
  cell = *typed;
  ClearEchoLine(ui);
  return true;
}

bool PointBlock(ui::Ui& ui, std::string_view title, sheet::CellBlock& block) {
  const std::string prefix(title);
  const std::string firstPrompt = prefix + Message(Msg::kPointFirstCell);
  const std::string secondPrompt = prefix + Message(Msg::kPointSecondCell);
  ui::ShowPrompt(ui, firstPrompt);
  std::string echo;
  sheet::CellBlock pointed;
  Corner corner = PointCorner(ui, firstPrompt, true, echo, pointed.first);
  if (corner == Corner::kEsc) return false;
  ui::ShowPrompt(ui, secondPrompt);
  if (corner == Corner::kPointed) corner = PointCorner(ui, secondPrompt, false, echo, pointed.last);
  if (corner == Corner::kEsc) return false;
  if (corner == Corner::kTyped && !TypeBlock(ui, prefix, echo, pointed)) return false;
  block = Normalise(pointed);
  ClearEchoLine(ui);
  return true;
}

}  // namespace commands
