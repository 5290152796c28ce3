/*
 * Parks the cursor out of sight and writes or blanks text while CursorColumn is below 80, relying
 * on PutChar to advance it.
 */
#include "setup/install/install_screen.h"

#include <cstdint>

#include "setup/ui/screen.h"

namespace {
constexpr int kColumns = 80;
constexpr int kHiddenRow = 26;
}  // namespace

void HideCursor() { SetCursor(0, kHiddenRow); }

void PutClipped(const char* text) {
  for (; *text && CursorColumn < kColumns; ++text) PutChar(static_cast<uint8_t>(*text));
}

void EraseClipped(const char* text) {
  for (; *text && CursorColumn < kColumns; ++text) PutChar(' ');
}
