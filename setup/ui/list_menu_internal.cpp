#include "setup/ui/list_menu_internal.h"

#include <algorithm>

#include "setup/base/module_state.h"
#include "setup/ui/screen.h"

DeviceMenuHooks DeviceMenuHook = {nullptr, nullptr, nullptr};

void ResetListMenuHooks() { DeviceMenuHook = {nullptr, nullptr, nullptr}; }
const ModuleReset kReset(ResetListMenuHooks);

namespace list_menu_detail {

bool DeviceMode() {
  return DeviceMenuHook.inDeviceMenuMode && DeviceMenuHook.inDeviceMenuMode() != 0;
}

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
  for (; *text && CursorColumn <= lastColumn; ++text) PutChar(static_cast<uint8_t>(*text));
}

void DrawEntry(ListMenu* menu, int position) {
  if (DeviceMode() && DeviceMenuHook.drawDeviceMenuItem)
    DeviceMenuHook.drawDeviceMenuItem(menu, position);
  else
    DrawMenuItem(menu, position);
}

void RedrawMove(ListMenu* menu, int oldPosition) {
  DrawEntry(menu, oldPosition);
  DrawEntry(menu, menu->current);
}

TextRect EntryArea(const ListMenu* menu) {
  TextRect area;
  InsetRect(&area, &menu->rect, 1, 1);
  area.bottom = static_cast<int16_t>(area.bottom - 2);
  return area;
}

}  // namespace list_menu_detail
