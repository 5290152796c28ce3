// Shared by the user-interface tests: a clean headless screen, scripted keys
// that remember what the screen showed whenever a key was read, and text
// dumps of the cell grid.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "setup/platform/keyboard.h"
#include "setup/platform/terminate.h"
#include "setup/platform/video.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

namespace uitest {

using Screen = std::array<std::array<VideoCell, kScreenColumns>, kScreenRows>;

inline Screen Snapshot() {
  Screen s;
  std::memcpy(&s, VideoCells, sizeof s);
  return s;
}

inline std::string RowText(const Screen& s, int row, int first = 0, int last = kScreenColumns - 1) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(s[row][c].ch);
  return text;
}

inline std::string Row(int row, int first = 0, int last = kScreenColumns - 1) {
  char text[kScreenColumns + 1];
  VideoRowText(row, text);
  return std::string(text).substr(first, last - first + 1);
}

// Box-drawing bytes as letters, so that a frame reads in a test:
// r = ╔, 7 = ╗, L = ╚, J = ╝, = = ═, | = ║, E = ╠, 3 = ╣.
inline std::string Picture(const Screen& s, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) {
    switch (s[row][c].ch) {
      case 0xC9: text += 'r'; break;
      case 0xBB: text += '7'; break;
      case 0xC8: text += 'L'; break;
      case 0xBC: text += 'J'; break;
      case 0xCD: text += '='; break;
      case 0xBA: text += '|'; break;
      case 0xCC: text += 'E'; break;
      case 0xB9: text += '3'; break;
      default: text += static_cast<char>(s[row][c].ch);
    }
  }
  return text;
}

// Attributes of a row as letters: . = 0x07 (untouched), s = 0 (shadow),
// B = 0x1F (desktop), W = 0x3F (window), H = 0x4F, G = 0x70, ? = other.
inline std::string Attrs(const Screen& s, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) {
    switch (s[row][c].attr) {
      case 0x07: text += '.'; break;
      case 0x00: text += 's'; break;
      case 0x1F: text += 'B'; break;
      case 0x3F: text += 'W'; break;
      case 0x4F: text += 'H'; break;
      case 0x70: text += 'G'; break;
      default: text += '?';
    }
  }
  return text;
}

// Every cell of the rectangle is a space in attr.
inline bool BlankIn(const Screen& s, int top, int left, int bottom, int right, uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (s[r][c].ch != ' ' || s[r][c].attr != attr) return false;
  return true;
}

// Scripted keys that keep a picture of the screen each time a key is read.
class RecordingKeys : public KeySource {
 public:
  void Add(uint16_t key) { keys_.Add(key); }
  void Add(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) keys_.Add(k);
  }
  void AddText(const char* text) { keys_.AddText(text); }
  std::size_t Remaining() const { return keys_.Remaining(); }
  uint16_t WaitKey() override {
    seen.push_back(Snapshot());
    cursorRows.push_back(VideoCursorRow);
    return keys_.WaitKey();
  }
  uint16_t PollKey() override { return WaitKey(); }

  std::vector<Screen> seen;
  std::vector<int> cursorRows;  // where the cursor was at each key

 private:
  ScriptedKeys keys_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoReset();
    ResetScreenState();
    ResetListMenuHooks();
    ResetPromptBoxState();
    ResetCritErrorState();
    savedExitHook_ = ExitHook;
    SetTerminator(ThrowingTerminator);
    KeyboardSetSource(&keys);
    TextAttr = 0x3F;
    BackAttr = 0x1F;
    HighlightAttr = 0x4F;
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

}  // namespace uitest
