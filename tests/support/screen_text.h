// Text dumps of the headless screen's cell grid: pictures of the whole grid
// kept for later, and rows as strings, each cell's CP437 byte as it is.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "setup/pc/video.h"

namespace testsupport {

using Screen = std::array<std::array<VideoCell, kScreenColumns>, kScreenRows>;

inline Screen Snapshot() {
  Screen s;
  std::memcpy(&s, VideoCells, sizeof s);
  return s;
}

// Columns first..last of a row.
inline std::string RowText(const Screen& s, int row, int first = 0, int last = kScreenColumns - 1) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(s[row][c].ch);
  return text;
}

// The same of the grid as it is now, through the grid's own row dump. A 0
// byte stays in the text as a cell of its own.
inline std::string Row(int row, int first = 0, int last = kScreenColumns - 1) {
  char text[kScreenColumns + 1];
  VideoRowText(row, text);
  return std::string(text + first, text + last + 1);
}

// Every row of the grid as it is now, each ending in a line feed.
inline std::string ScreenText() {
  const Screen s = Snapshot();
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) text += RowText(s, row) + '\n';
  return text;
}

}  // namespace testsupport
