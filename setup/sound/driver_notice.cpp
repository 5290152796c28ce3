/*
 * Shows a framed notice and waits for an accepted key, then closes the window and restores the
 * text attribute and cursor it saved at the start. The copy-failed notice is the same routine with
 * fixed text and Enter alone.
 */
#include "setup/sound/driver_notice.h"

#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/screen.h"

uint16_t ShowDriverNotice(const char* text, TextRect window, TextRect textRect, int attr,
                          bool escCloses) {
  const uint16_t savedAttr = TextAttr;
  const int16_t savedRow = CursorRow;
  const int16_t savedColumn = CursorColumn;
  if (attr != kCurrentAttr) TextAttr = static_cast<uint16_t>(attr);
  OpenWindow(&window);
  WrapText(&textRect, text);
  // The column comes first, so this is row 26, beyond the rows of a 25-line text screen.
  SetCursor(0, 26);
  const uint16_t key = escCloses ? AskKey(text, nullptr, {Key::Enter, Key::Esc}, GetKey)
                                 : AskKey(text, nullptr, {Key::Enter}, GetKey);
  CloseWindow(&window);
  TextAttr = savedAttr;
  SetCursor(savedColumn, savedRow);
  return key;
}

void ShowCopyFailedNotice() {
  ShowDriverNotice("The driver file could not be copied.  Press ENTER to continue...",
                   TextRect{9, 13, 12, 65}, TextRect{10, 15, 11, 63}, 0x4F, false);
}
