// A clean headless screen for tests of the user interface and everything
// above it: the grid, the screen, menu, prompt-box and critical-error state
// reset, scripted keys that keep a picture of the screen at every key read,
// and the end of the program as a ProgramExited exception.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "setup/base/terminate.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"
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
    mouseAccepted.push_back(mouse);
    return keys_.WaitKey(mouse);
  }
  KeyPress PollKey(bool mouse) override { return WaitKey(mouse); }

  std::vector<Screen> seen;
  std::vector<int> cursorRows;      // where the cursor was at each key
  std::vector<bool> mouseAccepted;  // whether the reader took the mouse, at each key

 private:
  ScriptedKeys keys_;
};

// A blank grid, and the state of the screen, menus, prompt box, critical-error
// handler and keyboard as at the start.
inline void ResetScreenModules() {
  VideoReset();
  ResetScreenState();
  ResetListMenuHooks();
  ResetPromptBoxState();
  ResetCritErrorState();
  KeyboardReset();
}

// The colours the program's menus and windows are drawn in.
inline void UseMenuColours() {
  TextAttr = 0x3F;
  BackAttr = 0x1F;
  HighlightAttr = 0x4F;
}

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenModules();
    savedExitHook_ = ExitHook;
    SetTerminator(ThrowingTerminator);
    KeyboardSetSource(&keys);
  }
  void TearDown() override {
    KeyboardSetSource(nullptr);
    SetTerminator(nullptr);
    ExitHook = savedExitHook_;
  }

  RecordingKeys keys;

 private:
  ExitRoutine savedExitHook_ = nullptr;
};

}  // namespace testsupport
