/*
 * Draws the title box with the maker, a title chosen by setup type and switch, and the product
 * name, then restores TextAttr.
 */
#include "setup/files/program_state.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/ui/screen.h"
#include "setup/ui/windows.h"

namespace {
constexpr uint16_t kProductNameAttr = 0x3E;  // yellow on cyan

const char* TitleText() {
  // Setup type 2 is tested first, so it wins even when the Install switch is given.
  if (productInfo.setupType == 2) return "CD-ROM Setup Program";
  if (FindSwitch("Install")) return "Install Program";
  return "Setup Program";
}

void PutCentred(const char* text, int row) {
  SetCursor(CenterColumn(text), row);
  PutString(text);
}
}  // namespace

void ShowTitle() {
  const char* title = TitleText();
  const uint16_t saved = TextAttr;
  TextRect box{1, 2, 6, 76};
  OpenWindow(&box);
  PutCentred(makerName, 2);
  PutCentred(title, 3);
  TextAttr = kProductNameAttr;
  PutCentred(productName ? productName : "", 5);
  TextAttr = saved;
  SetCursor(0, 26);  // below the visible rows: no cursor on screen
}
