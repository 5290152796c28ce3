/*
 * Drawing writes cells in the low byte of TextAttr at a cursor kept here and mirrored to the video
 * layer, and key reading folds the DOS character calls into one 16-bit code. Text goes out through
 * PutChar, which moves the cursor by SetCursor, so the next write follows on. The state is one
 * record that other code reaches through the references below.
 */
#include "setup/ui/screen.h"

#include "setup/base/module_state.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/ports.h"
#include "setup/pc/video.h"

ScreenState screenState;
uint16_t& TextAttr = screenState.TextAttr;
uint16_t& BackAttr = screenState.BackAttr;
uint8_t& StartAttr = screenState.StartAttr;
uint8_t& HighlightAttr = screenState.HighlightAttr;
int16_t& CursorRow = screenState.CursorRow;
int16_t& CursorColumn = screenState.CursorColumn;
uint8_t& VideoPage = screenState.VideoPage;

// Assigns into the existing record, so the references bound to its fields stay valid.
void ResetScreenState() { screenState = {}; }
const ModuleReset kReset(ResetScreenState);

void ClearScreen() {
  VideoScroll(true, 0, static_cast<uint8_t>(TextAttr), 0, 0, kScreenRows - 1, kScreenColumns - 1);
}

void SetCursor(int column, int row) {
  const auto r = static_cast<uint8_t>(row);
  const auto c = static_cast<uint8_t>(column);
  VideoSetCursor(VideoPage, r, c);
  // The byte is read back as signed: column 80 stays 80, but 255 is remembered as -1.
  CursorRow = static_cast<int8_t>(r);
  CursorColumn = static_cast<int8_t>(c);
}

void PutChar(int ch) {
  VideoWriteChars(VideoPage, static_cast<uint8_t>(ch), static_cast<uint8_t>(TextAttr), 1);
  SetCursor(CursorColumn + 1, CursorRow);
}

void PutString(const char* text) {
  for (; *text; ++text) PutChar(static_cast<uint8_t>(*text));
}

void EraseString(const char* text) {
  for (; *text; ++text) PutChar(' ');
}

void DrawHLine(int firstColumn, int lastColumn, int row, int ch) {
  const auto first = static_cast<uint8_t>(firstColumn);
  const auto last = static_cast<uint8_t>(lastColumn);
  // Compared after the cut to bytes, so a last column of -1 counts as 255, not as an empty line.
  if (last < first) return;
  SetCursor(first, row);
  VideoWriteChars(VideoPage, static_cast<uint8_t>(ch), static_cast<uint8_t>(TextAttr),
                  static_cast<uint16_t>(last - first + 1));
}

void DrawVLine(int topRow, int bottomRow, int column, int ch) {
  const auto top = static_cast<uint8_t>(topRow);
  const auto bottom = static_cast<uint8_t>(bottomRow);
  if (bottom < top) return;
  SetCursor(column, top);
  for (int row = top; row <= bottom; ++row) {
    VideoWriteChars(VideoPage, static_cast<uint8_t>(ch), static_cast<uint8_t>(TextAttr), 1);
    SetCursor(column, row + 1);
  }
}

int CenterColumn(const char* text) {
  int n = 0;
  while (n < 80 && text[n] != '\0') ++n;
  // "ABC" gives n = 4 and column 38; 80 characters or more give column 0.
  if (n < 80) ++n;  // the NUL counts
  return 40 - n / 2;
}

// The key source shows the screen when it has to wait for a key: keys typed
// ahead are read without painting the frames between them.
uint16_t GetKey() {
  const uint8_t ch = DosReadChar();
  // Up arrives as 0 and then 0x48, and is returned as 0x4800.
  if (ch == 0) return static_cast<uint16_t>(DosReadChar() << 8);
  return ch;
}

uint16_t PollKey() {
  bool ready = false;
  const uint8_t ch = DosPollChar(&ready);
  if (!ready) return 0;
  if (ch == 0) {
    const uint8_t scan = DosPollChar(&ready);
    return static_cast<uint16_t>(scan << 8);
  }
  return ch;
}

int MonoAdapterPresent() {
  PortWrite(0x3B4, 0x0F);
  const uint8_t saved = PortRead(0x3B5);
  PortWrite(0x3B5, 0x66);
  volatile int delay = 0;  // the controller's settling time on real hardware
  for (int i = 0; i < 256; ++i) delay = i;
  (void)delay;
  const uint8_t probe = PortRead(0x3B5);
  // The probe overwrote a live register, so its old value goes back before the result is judged.
  PortWrite(0x3B5, saved);
  return probe == 0x66 ? 1 : 0;
}
