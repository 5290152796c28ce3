// Screen places the install flow shares: its window, the hidden cursor, and
// lines written only as far as the screen reaches.
#pragma once

#include "setup/ui/windows.h"

// The destination, copy, warning and final windows all take this place.
constexpr TextRect kInstallWindow = {9, 3, 15, 75};

// Moves the cursor off the screen (column 0, row 26).
void HideCursor();

// text from the cursor on, as far as the last column; a longer text is cut
// there instead of running on past the edge.
void PutClipped(const char* text);
// Spaces over what PutClipped wrote of text.
void EraseClipped(const char* text);
