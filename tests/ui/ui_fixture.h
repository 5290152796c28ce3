// Shared by the user-interface tests: a clean headless screen in the menu
// colours, scripted keys that remember what the screen showed whenever a key
// was read, and text dumps of the cell grid, with frames and colours as
// letters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "setup/pc/video.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"

namespace uitest {

using testsupport::RecordingKeys;
using testsupport::Row;
using testsupport::RowText;
using testsupport::Screen;
using testsupport::Snapshot;

// Box-drawing bytes as letters, so that a frame reads in a test:
// r = ╔, 7 = ╗, L = ╚, J = ╝, = = ═, | = ║, E = ╠, 3 = ╣.
inline std::string Picture(const Screen& s, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) {
    switch (s[row][c].ch) {
      case 0xC9:
        text += 'r';
        break;
      case 0xBB:
        text += '7';
        break;
      case 0xC8:
        text += 'L';
        break;
      case 0xBC:
        text += 'J';
        break;
      case 0xCD:
        text += '=';
        break;
      case 0xBA:
        text += '|';
        break;
      case 0xCC:
        text += 'E';
        break;
      case 0xB9:
        text += '3';
        break;
      default:
        text += static_cast<char>(s[row][c].ch);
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
      case 0x07:
        text += '.';
        break;
      case 0x00:
        text += 's';
        break;
      case 0x1F:
        text += 'B';
        break;
      case 0x3F:
        text += 'W';
        break;
      case 0x4F:
        text += 'H';
        break;
      case 0x70:
        text += 'G';
        break;
      default:
        text += '?';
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

class UiTest : public testsupport::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    testsupport::UseMenuColours();
  }
};

}  // namespace uitest
