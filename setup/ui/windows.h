// Rectangles, framed windows with shadows, and word-wrapped text.
#pragma once

#include <cstdint>

// Screen cells, with all four edges inside: {19, 7, 22, 73} is 4 rows of 67 columns. Initializers
// give top before left, unlike SetCursor, which takes the column first.
struct TextRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

TextRect* InsetRect(TextRect* dst, const TextRect* src, int dx, int dy);
TextRect* ScrollRect(TextRect* rect, int lines, int up);
TextRect* FillRect(TextRect* rect, int attr);
TextRect* ClearRect(TextRect* rect);
TextRect* DrawShadow(TextRect* rect);
TextRect* DrawFrame(TextRect* rect);
TextRect* OpenWindow(TextRect* rect);
TextRect* CloseWindow(TextRect* rect);
void WrapText(TextRect* rect, const char* text);
