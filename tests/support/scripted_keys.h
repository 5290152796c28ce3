// Keys from a script. Running out of keys throws KeyScriptExhausted, so a
// test that expects more input than it gave fails at once instead of waiting
// for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "setup/pc/keyboard.h"

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  void Add(uint16_t key) { keys_.push_back(key); }
  // Each character as its own key.
  void AddText(const char* text) {
    for (; *text; ++text) keys_.push_back(static_cast<uint8_t>(*text));
  }
  std::size_t Remaining() const { return keys_.size() - next_; }
  uint16_t WaitKey() override {
    if (next_ >= keys_.size()) throw KeyScriptExhausted{};
    return keys_[next_++];
  }
  // A poll that finds the script used up must fail the test too: otherwise a
  // loop polling for Enter would spin for ever.
  uint16_t PollKey() override { return WaitKey(); }

 private:
  std::vector<uint16_t> keys_;
  std::size_t next_ = 0;
};
