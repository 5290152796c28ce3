/*
 * Draws framed windows with a shadow, fills and scrolls rectangles, and wraps text. Drawing takes
 * its colour from TextAttr; a function that needs another colour sets it there and puts the old
 * one back. OpenWindow paints shadow, background and frame, and CloseWindow blanks the same cells,
 * shadow included, to BackAttr. What was under the window is not kept, so the caller has to redraw
 * it.
 */
#include "setup/ui/windows.h"

#include <cstring>

#include "setup/pc/video.h"
#include "setup/ui/screen.h"

namespace {
// Top-left, top, top-right, right, bottom-right, bottom, left, bottom-left.
const uint16_t kFrame[8] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xBA, 0xC8};
}  // namespace

TextRect* InsetRect(TextRect* dst, const TextRect* src, int dx, int dy) {
  dst->top = static_cast<int16_t>(src->top + dy);
  dst->left = static_cast<int16_t>(src->left + dx);
  dst->bottom = static_cast<int16_t>(src->bottom - dy);
  dst->right = static_cast<int16_t>(src->right - dx);
  return dst;
}

TextRect* ScrollRect(TextRect* rect, int lines, int up) {
  VideoScroll(up != 0, static_cast<uint8_t>(lines), static_cast<uint8_t>(TextAttr),
              static_cast<uint8_t>(rect->top), static_cast<uint8_t>(rect->left),
              static_cast<uint8_t>(rect->bottom), static_cast<uint8_t>(rect->right));
  return rect;
}

TextRect* FillRect(TextRect* rect, int attr) {
  const uint16_t saved = TextAttr;
  TextAttr = static_cast<uint16_t>(attr);
  // A count of 0 lines blanks the whole rectangle instead of scrolling it.
  ScrollRect(rect, 0, 0);
  TextAttr = saved;
  return rect;
}

TextRect* ClearRect(TextRect* rect) { return FillRect(rect, BackAttr); }

TextRect* DrawShadow(TextRect* rect) {
  const uint16_t saved = TextAttr;
  TextAttr = 0;
  // The shadow lies one row down and two columns right: for {19, 7, 22, 73} it is columns 74 and
  // 75 of rows 20 to 23, and row 23 from column 9.
  DrawVLine(rect->top + 1, rect->bottom + 1, rect->right + 1, ' ');
  DrawVLine(rect->top + 1, rect->bottom + 1, rect->right + 2, ' ');
  DrawHLine(rect->left + 2, rect->right + 2, rect->bottom + 1, ' ');
  TextAttr = saved;
  return rect;
}

TextRect* DrawFrame(TextRect* rect) {
  SetCursor(rect->left, rect->top);
  PutChar(kFrame[0]);
  DrawHLine(rect->left + 1, rect->right - 1, rect->top, kFrame[1]);
  SetCursor(rect->right, rect->top);
  PutChar(kFrame[2]);
  DrawVLine(rect->top + 1, rect->bottom - 1, rect->right, kFrame[3]);
  SetCursor(rect->right, rect->bottom);
  PutChar(kFrame[4]);
  DrawHLine(rect->left + 1, rect->right - 1, rect->bottom, kFrame[5]);
  DrawVLine(rect->top + 1, rect->bottom - 1, rect->left, kFrame[6]);
  SetCursor(rect->left, rect->bottom);
  PutChar(kFrame[7]);
  return rect;
}

TextRect* OpenWindow(TextRect* rect) {
  DrawShadow(rect);
  // The fill has to come before the frame, which it would blank.
  FillRect(rect, TextAttr);
  DrawFrame(rect);
  return rect;
}

TextRect* CloseWindow(TextRect* rect) {
  const TextRect saved = *rect;
  rect->bottom = static_cast<int16_t>(rect->bottom + 1);
  rect->right = static_cast<int16_t>(rect->right + 2);
  ClearRect(rect);
  *rect = saved;
  return rect;
}

void WrapText(TextRect* rect, const char* text) {
  const int width = rect->right - rect->left;
  const int length = static_cast<int>(std::strlen(text));
  int row = rect->top;
  int i = 0;
  while (text[i] != '\0') {
    SetCursor(rect->left, row);
    ++row;
    int end;  // last character of this line
    if (width <= 0 || i + width > length) {
      end = length - 1;
    } else {
      end = -1;
      // The search starts at the character that falls on rect->right, so a space may take that
      // last column. With width 10, "hello brave world" becomes "hello ", "brave " and "world".
      for (int j = i + width; j >= i; --j) {
        if (text[j] == ' ') {
          end = j;
          break;
        }
      }
      // A word longer than the line leaves no space to break at: break it at
      // the width so that every line makes progress.
      if (end < 0) end = i + width - 1;
    }
    for (int j = i; j <= end; ++j) PutChar(static_cast<uint8_t>(text[j]));
    i = end + 1;
  }
}
