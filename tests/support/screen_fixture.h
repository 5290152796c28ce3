// A clean headless screen for tests of the user interface and everything
// above it: every module as at program start, scripted keys that keep a
// picture of the screen at every key read, and the end of the program as a
// ProgramExited exception.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "setup/base/terminate.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/ui/screen.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/throwing_terminator.h"

namespace testsupport {

// Scripted keys that keep a picture of the screen each time a key is read.
class RecordingKeys : public KeySource {
 public:
  void Add(uint16_t key) { keys_.Add(key); }
  void Add(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) keys_.Add(k);
  }
  void AddText(const char* text) { keys_.AddText(text); }
  void AddClick(int row, int column) { keys_.AddClick(row, column); }
  std::size_t Remaining() const { return keys_.Remaining(); }
  KeyPress WaitKey(bool mouse) override {
    seen.push_back(Snapshot());
    cursorRows.push_back(VideoCursorRow);
    cursorColumns.push_back(VideoCursorColumn);
    mouseAccepted.push_back(mouse);
    return keys_.WaitKey(mouse);
  }
  KeyPress PollKey(bool mouse) override { return WaitKey(mouse); }

  std::vector<Screen> seen;
  std::vector<int> cursorRows;  // where the cursor was at each key
  std::vector<int> cursorColumns;
  std::vector<bool> mouseAccepted;  // whether the reader took the mouse, at each key

 private:
  ScriptedKeys keys_;
};

// The colours the program's menus and windows are drawn in.
inline void UseMenuColours() {
  TextAttr = 0x3F;
  BackAttr = 0x1F;
  HighlightAttr = 0x4F;
}

class ScreenFixture : public FreshModules {
 protected:
  // Starts afresh each time: a test may call SetUp again for its next case.
  void SetUp() override {
    ResetAllModuleState();
    SetTerminator(ThrowingTerminator);
    KeyboardSetSource(&keys);
  }

  RecordingKeys keys;
};

}  // namespace testsupport
