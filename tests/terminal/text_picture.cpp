/*
 * Builds the cells a test expects on screen from rows of text and matching rows of pen letters,
 * joined row after row into one list. Rows are not padded, so their lengths alone decide where
 * each next row begins.
 */
#include "tests/terminal/text_picture.h"

Pen PenOfLetter(char letter) {
  switch (letter) {
    case 'b':
      return Pen{-1, -1, true};
    case 'r':
      return Pen{-1, -1, false, true};
    case 'w':
      return Pen{7, 4};
    case 'W':
      return Pen{15, 4, true};
    case 'k':
      return Pen{0, 7};
    case 'a':
      return Pen{-1, -1, false, false, true};
    default:
      return Pen{};
  }
}

std::vector<ShownCell> TextPicture(const std::vector<std::string>& rows,
                                   const std::vector<std::string>& pens) {
  std::vector<ShownCell> picture;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      ShownCell cell;
      cell.text[0] = rows[r][c];
      // Pen rows may be missing or shorter than the text; those cells keep the default pen.
      if (r < pens.size() && c < pens[r].size()) cell.pen = PenOfLetter(pens[r][c]);
      picture.push_back(cell);
    }
  return picture;
}
