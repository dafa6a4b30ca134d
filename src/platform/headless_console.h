#pragma once
// The headless back end: keys come from a queue (a key script or a test),
// the screen stays in its buffer. When the keys run out, ReadKey throws
// ScriptEnded so the session ends as at Quit without saving.
#include <deque>
#include <functional>

#include "platform/console.h"

namespace platform {

class HeadlessConsole : public Console {
 public:
  // A marker in the key queue: hold back the rest until the program blocks
  // reading a key (see KeyWaiting).
  static constexpr int kIdle = -1;
  // A marker in the key queue: the terminal hangs up here (ReadKey throws
  // ScriptEnded and Lost() turns true), as the terminal back end does.
  static constexpr int kHangup = -2;

  explicit HeadlessConsole(bool colour = true) : colour_(colour) {}

  void Push(int key) { keys_.push_back(key); }
  void Push(std::initializer_list<int> keys) { keys_.insert(keys_.end(), keys); }

  int ReadKey() override;
  bool KeyWaiting() override;
  void Refresh() override {
    ++refreshes_;
    if (onRefresh) onRefresh();
  }
  // Nothing looks at a headless buffer between key reads.
  bool RefreshDue() override { return false; }
  void Bell() override { ++bells_; }
  bool HasColour() const override { return colour_; }
  bool Lost() const override { return lost_; }

  int Bells() const { return bells_; }
  int Refreshes() const { return refreshes_; }
  std::size_t Pending() const { return keys_.size(); }
  // Called before every key read, with the key about to be returned; tests
  // use it to look at the screen at that moment.
  std::function<void(int)> onRead;
  // Called at every Refresh, when the screen is as the terminal would show it.
  std::function<void()> onRefresh;

 private:
  std::deque<int> keys_;
  bool colour_;
  bool lost_ = false;
  int bells_ = 0;
  int refreshes_ = 0;
};

}  // namespace platform
