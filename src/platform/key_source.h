#pragma once
// Where the widgets of the toolkit take their keys from: the console itself,
// or a prompt's reader that shows help on F1 in between.
namespace platform {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Shows the screen buffer, then waits for a key; returns 1..255 (extended
  // keys as scan code + 128).
  virtual int ReadKey() = 0;
};

}  // namespace platform
