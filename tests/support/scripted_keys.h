// Keys from a script, and clicks of the mouse among them. Running out of keys
// throws KeyScriptExhausted, so a test that expects more input than it gave
// fails at once instead of waiting for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "setup/pc/keyboard.h"

// What a test double throws when the program asks for more keys than the
// test scripted.
struct KeyScriptExhausted {};

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) Add(key);
  }
  void Add(uint16_t key) { keys_.push_back({key}); }
  // Each character as its own key.
  void AddText(const char* text) {
    for (; *text; ++text) Add(static_cast<uint8_t>(*text));
  }
  // A left click on a grid cell, as the terminal's key source gives it.
  void AddClick(int row, int column) { keys_.push_back({Key::MouseClick, {row, column}}); }
  std::size_t Remaining() const { return keys_.size() - next_; }
  // A click while the reader does not take the mouse is dropped, as the
  // terminal drops it.
  KeyPress WaitKey(bool mouse) override {
    for (;;) {
      if (next_ >= keys_.size()) throw KeyScriptExhausted{};
      const KeyPress key = keys_[next_++];
      if (mouse || key.code != Key::MouseClick) return key;
    }
  }
  // A poll that finds the script used up must fail the test too: otherwise a
  // loop polling for Enter would spin for ever.
  KeyPress PollKey(bool mouse) override { return WaitKey(mouse); }

 private:
  std::vector<KeyPress> keys_;
  std::size_t next_ = 0;
};
