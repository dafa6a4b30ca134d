#pragma once
// The help window: shows one topic of a help file over the text screen,
// lets the user scroll it, follow its cross references and pick another
// topic from the list of all topics, and puts the screen back exactly as it
// was when the user leaves. Keys are read straight from the key source
// (the session's console), so nothing in here can open help again.
//
// Keys in a topic: Up/Down one line, PgUp/PgDn one window, Home/End the
// start and the end; Tab or Right selects the next cross reference, Left
// the previous one; Enter opens the selected reference (with none selected
// it leaves, like Esc); Backspace goes back to the topic shown before; F1
// opens the list of topics. In the list: the cursor keys, PgUp/PgDn and
// Home/End move, Enter shows the topic, Esc goes back.
#include <array>
#include <cstdint>

#include "platform/key_source.h"
#include "platform/text_screen.h"
#include "toolkit/help_file.h"

namespace toolkit {

// Which of the eight help colours is used for what.
enum HelpColour : int {
  kHelpFrame = 0,       // the frame lines
  kHelpText = 1,        // ordinary text and the window's background
  kHelpTitle = 2,       // the topic's title in the top frame line
  kHelpSelected = 3,    // the selected cross reference or list entry
  kHelpReference = 4,   // a cross reference that is not selected
  kHelpEmphasised = 5,  // text marked for emphasis (keys, the program's messages)
  kHelpHint = 6,        // the key hints in the bottom frame line
  kHelpScrollMark = 7,  // the arrows telling that there is more above or below
};

// Where the window lies (screen rows and columns from 1, frame included)
// and how it looks.
struct HelpWindow {
  int left = 8;
  int top = 7;
  int right = 73;
  int bottom = 19;
  int listColumns = 2;  // columns of the topic list, 1 or 2
  std::array<std::uint8_t, 8> colours{0x0F, 0x07, 0x0F, 0x70, 0x1F, 0x0F, 0x0F, 0x0F};
};

// Shows `topic` until the user leaves; false, with nothing drawn and no key
// read, when the file has no such topic.
bool ShowHelp(platform::TextScreen& screen, platform::KeySource& keys, const HelpFile& file, int topic,
              const HelpWindow& window);

}  // namespace toolkit
