/*
 * Looks up entries by position and draws them for the list menu's other files. A position outside
 * the list gives null or 0 instead of a read past the choices.
 */
#include "setup/ui/list_menu_internal.h"

#include <algorithm>

#include "setup/ui/screen.h"

namespace list_menu_detail {

EntryDrawer OwnEntryDrawer(const ListMenu* menu) {
  return menu->hooks ? menu->hooks->drawEntry : nullptr;
}

// 15 entries with 10 visible give 6; an empty list gives 1.
int LastFirst(const ListMenu* menu) { return std::max(1, menu->count - menu->visible + 1); }

const char* EntryText(const ListMenu* menu, int position) {
  if (!menu->choices || position < 1 || position > menu->count) return nullptr;
  return StringListItem(menu->items, menu->choices[position]);
}

const char* EntryText(const ListMenu* menu, int position, StringListCursor* cursor) {
  if (!menu->choices || position < 1 || position > menu->count) return nullptr;
  return StringListSeek(cursor, menu->items, menu->choices[position]);
}

int EntryItem(const ListMenu* menu, int position) {
  if (!menu->choices || position < 1 || position > menu->count) return 0;
  return menu->choices[position];
}

void PutClipped(const char* text, int lastColumn) {
  // Counts on PutChar moving CursorColumn on.
  for (; *text && CursorColumn <= lastColumn; ++text) PutChar(static_cast<uint8_t>(*text));
}

void DrawEntry(ListMenu* menu, int position) {
  if (const EntryDrawer draw = OwnEntryDrawer(menu))
    draw(menu, position);
  else
    DrawMenuItem(menu, position);
}

void RedrawMove(ListMenu* menu, int oldPosition) {
  // Callers change current first, so the old entry is drawn without the highlight.
  DrawEntry(menu, oldPosition);
  DrawEntry(menu, menu->current);
}

TextRect EntryArea(const ListMenu* menu) {
  TextRect area;
  InsetRect(&area, &menu->rect, 1, 1);
  // Leaves out the separator and the key line: top 5 with 10 visible gives rows 6 to 15.
  area.bottom = static_cast<int16_t>(area.bottom - 2);
  return area;
}

}  // namespace list_menu_detail
