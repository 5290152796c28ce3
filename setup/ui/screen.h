// Screen and keyboard: cells written in the current attribute at a cursor of
// our own, keys read the DOS way, and the monochrome probe.
#pragma once

#include <cstdint>

// The screen's state, put back as at start by ResetScreenState (screenState
// = {}); the rest of the program uses the names below.
struct ScreenState {
  uint16_t TextAttr = 0;      // attribute in the low byte
  uint16_t BackAttr = 0;      // blanking attribute of ClearRect and CloseWindow
  uint8_t StartAttr = 0;      // attribute under the cursor at start
  uint8_t HighlightAttr = 0;  // current line of a list menu
  int16_t CursorRow = 0;
  int16_t CursorColumn = 0;
  uint8_t VideoPage = 0;
};
extern ScreenState screenState;
extern uint16_t& TextAttr;
extern uint16_t& BackAttr;
extern uint8_t& StartAttr;
extern uint8_t& HighlightAttr;
extern int16_t& CursorRow;
extern int16_t& CursorColumn;
extern uint8_t& VideoPage;

void InitScreen();  // also installs the critical-error handler
void ClearScreen();
void SetCursor(int column, int row);
void PutChar(int ch);
void PutString(const char* text);
void EraseString(const char* text);
void DrawHLine(int firstColumn, int lastColumn, int row, int ch);
void DrawVLine(int topRow, int bottomRow, int column, int ch);
int CenterColumn(const char* text);
uint16_t GetKey();
uint16_t PollKey();
int MonoAdapterPresent();

// Back to the state before InitScreen.
void ResetScreenState();
