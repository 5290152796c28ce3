// Reading text off the terminal cell by cell, for the end-to-end tests.
#pragma once

#include <string>
#include <utility>

#include "tests/support/pty_session.h"

// The characters of count cells from (row, col), joined.
inline std::string Cells(PtySession& session, int row, int col, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += session.Cell(row, col + i).ch;
  return text;
}

// Row and column where text starts on the screen, (-1, -1) when it is not
// there. Columns count cells, not bytes: frames are multi-byte in UTF-8. Each
// byte of text stands for one cell, so text is plain ASCII.
inline std::pair<int, int> FindCells(PtySession& session, const std::string& text) {
  const int length = static_cast<int>(text.size());
  for (int row = 0; row < session.Rows(); ++row)
    for (int col = 0; col + length <= session.Cols(); ++col)
      if (Cells(session, row, col, length) == text) return {row, col};
  return {-1, -1};
}
