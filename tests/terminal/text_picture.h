// Pictures for the frame writer's tests, written as text: one string a row,
// one byte a cell, and a second string a row naming each cell's pen.
#pragma once

#include <string>
#include <vector>

#include "setup/terminal/shown_cell.h"

// Pen letters: ' ' or '.' the default colours, 'b' bold, 'r' reverse, 'w'
// white on blue, 'W' bold bright white on blue, 'k' black on white, 'a' the
// line-drawing set (the cell's byte is then the terminal's own character for
// it). Missing pen rows or letters are the default pen.
Pen PenOfLetter(char letter);
std::vector<ShownCell> TextPicture(const std::vector<std::string>& rows,
                                   const std::vector<std::string>& pens = {});
