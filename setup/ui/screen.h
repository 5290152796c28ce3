// Screen and keyboard: cells written in the current attribute at a cursor of
// our own, keys read the DOS way, and the monochrome probe.
#pragma once

#include <cstdint>

extern uint16_t TextAttr;      // attribute in the low byte
extern uint16_t BackAttr;      // blanking attribute of ClearRect and CloseWindow
extern uint8_t StartAttr;      // attribute under the cursor at start
extern uint8_t HighlightAttr;  // current line of a list menu
extern int16_t CursorRow;
extern int16_t CursorColumn;
extern uint8_t VideoPage;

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
