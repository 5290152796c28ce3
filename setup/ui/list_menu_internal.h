// What the list menu's files share: entry lookups that stay inside the list,
// clipped output, and entry drawing that defers to the menu's own hooks.
#pragma once

#include "setup/ui/list_menu.h"

namespace list_menu_detail {

constexpr int kEntryAttr = 0x3F;

// The menu's own entry drawer (its hooks' drawEntry); null for the plain one.
using EntryDrawer = void (*)(ListMenu* menu, int position);
EntryDrawer OwnEntryDrawer(const ListMenu* menu);
// The first position of the last page.
int LastFirst(const ListMenu* menu);
// The entry's text, or null when the position is not in the list or its item
// has no text.
const char* EntryText(const ListMenu* menu, int position);
// EntryText for many entries: positions visited with one cursor cost one
// pass over the texts when their items rise, as they do in the program's lists.
const char* EntryText(const ListMenu* menu, int position, StringListCursor* cursor);
// The entry's item number, 0 outside the list.
int EntryItem(const ListMenu* menu, int position);
// Writes text from the cursor, stopping after lastColumn.
void PutClipped(const char* text, int lastColumn);
// One entry drawn by the menu's own drawer, else as DrawMenuItem draws it.
void DrawEntry(ListMenu* menu, int position);
void RedrawMove(ListMenu* menu, int oldPosition);
// Rows top + 1 to top + visible, inside the frame: where entries scroll.
TextRect EntryArea(const ListMenu* menu);

}  // namespace list_menu_detail
