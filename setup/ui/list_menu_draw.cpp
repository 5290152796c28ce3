/*
 * Draws the menu's window, its entries and the status line, starting from the numbers in ListMenu.
 * DrawListMenu opens the window and leaves the entries to DrawMenuItems, which uses the menu's own
 * drawer or DrawMenuItem. The global cursor and TextAttr are shared with other drawing code, so
 * DrawMenuItem and ShowStatusLine put TextAttr back.
 */
#include <cstdint>

#include "setup/ui/list_menu.h"
#include "setup/ui/list_menu_internal.h"
#include "setup/ui/screen.h"

using namespace list_menu_detail;

namespace {
constexpr int kStatusAttr = 0x70;
constexpr int kStatusRow = 24;
}  // namespace

ListMenu* DrawMenuItem(ListMenu* menu, int position) {
  TextRect line;
  if (!MenuItemRect(&line, menu, position)) return menu;
  const uint16_t saved = TextAttr;
  TextAttr = position == menu->current ? HighlightAttr : kEntryAttr;
  FillRect(&line, TextAttr);
  SetCursor(menu->rect.left + 2, line.top);
  if (const char* text = EntryText(menu, position)) PutClipped(text, menu->rect.right - 1);
  // Row 26 lies below the status row, so the cursor does not stay in the entry.
  SetCursor(0, 26);
  TextAttr = saved;
  return menu;
}

ListMenu* DrawMenuItems(ListMenu* menu) {
  TextRect area = EntryArea(menu);
  // An empty menu has an area whose bottom is above its top, and nothing to clear.
  if (area.bottom >= area.top) FillRect(&area, kEntryAttr);
  if (const EntryDrawer draw = OwnEntryDrawer(menu)) {
    for (int p = 1; p <= menu->count; ++p) draw(menu, p);
  } else {
    for (int p = menu->first; p < menu->first + menu->visible; ++p) DrawMenuItem(menu, p);
  }
  return menu;
}

ListMenu* DrawListMenu(ListMenu* menu) {
  TextRect& r = menu->rect;
  OpenWindow(&r);
  const int separator = r.bottom - 2;
  SetCursor(r.right, separator);
  PutChar(0xB9);
  DrawHLine(r.left, r.right - 1, separator, 0xCD);
  // Comes after the line, which starts in this column and would overwrite the joint with the
  // frame.
  SetCursor(r.left, separator);
  PutChar(0xCC);
  if (menu->title) {
    SetCursor(CenterColumn(menu->title), r.top);
    PutClipped(menu->title, r.right - 1);
  }
  SetCursor(CenterColumn(kMenuKeyLine), r.bottom - 1);
  PutClipped(kMenuKeyLine, r.right - 1);
  DrawMenuItems(menu);
  if (menu->helpLines) ShowItemHelp(menu->helpLines, EntryItem(menu, menu->current));
  return menu;
}

void ShowItemHelp(const char* list, int item) {
  // An item without help leaves the previous status text standing.
  if (const char* text = StringListItem(list, item)) ShowStatusLine(text);
}

void ShowStatusLine(const char* text) {
  const int16_t row = CursorRow;
  const int16_t column = CursorColumn;
  const uint16_t saved = TextAttr;
  TextRect status = {kStatusRow, 0, kStatusRow, 79};
  FillRect(&status, kStatusAttr);
  TextAttr = kStatusAttr;
  SetCursor(1, kStatusRow);
  PutClipped(text, 79);
  TextAttr = saved;
  SetCursor(column, row);
}

ListMenu* CloseListMenu(ListMenu* menu) {
  // The menu itself is not freed and can be drawn again, as VersionNotice does.
  CloseWindow(&menu->rect);
  return menu;
}
