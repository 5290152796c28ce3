#include "setup/ui/list_menu.h"

#include <algorithm>
#include <cstring>

#include "setup/platform/heap.h"
#include "setup/platform/keyboard.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

const char* const kMenuKeyLine = " Enter = OK   Esc = Cancel  ";
DeviceMenuHooks DeviceMenuHook = {nullptr, nullptr, nullptr};

namespace {
constexpr int kEntryAttr = 0x3F;
constexpr int kStatusAttr = 0x70;
constexpr int kStatusRow = 24;
// Beyond this the window and its shadow would leave the 80-column screen.
constexpr int kMaxHalf = 36;

const char kVersionLine[] = "Install & Setup Version 1.3 - by the Setup team";
const char kPressEnter[] = "Press ENTER to continue...";

void ResetHooks() { DeviceMenuHook = {nullptr, nullptr, nullptr}; }

bool DeviceMode() {
  return DeviceMenuHook.inDeviceMenuMode && DeviceMenuHook.inDeviceMenuMode() != 0;
}

int LastFirst(const ListMenu* menu) { return std::max(1, menu->count - menu->visible + 1); }

// The entry's text, or null when the position is not in the list or its item
// has no text.
const char* EntryText(const ListMenu* menu, int position) {
  if (!menu->choices || position < 1 || position > menu->count) return nullptr;
  return StringListItem(menu->items, menu->choices[position]);
}

int EntryItem(const ListMenu* menu, int position) {
  if (!menu->choices || position < 1 || position > menu->count) return 0;
  return menu->choices[position];
}

void PutClipped(const char* text, int lastColumn) {
  for (; *text && CursorColumn <= lastColumn; ++text) PutChar(static_cast<uint8_t>(*text));
}

int HalfLength(const char* text, int half) {
  if (!text) return half;
  const auto length = static_cast<unsigned>(std::strlen(text));
  return std::max(half, static_cast<int>(std::min(length / 2, 0x7FFFu)));
}

// Entry drawing of the current mode: the device pickers draw their own.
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

void MenuUp(ListMenu* menu) {
  const int old = menu->current;
  if (old == 1) {
    MenuEnd(menu);
  } else if (old == menu->first) {
    menu->current = static_cast<int16_t>(old - 1);
    DrawEntry(menu, old);  // unhighlighted, before it scrolls away
    TextRect area = EntryArea(menu);
    ScrollRect(&area, 1, 0);
    menu->first = static_cast<int16_t>(menu->first - 1);
    DrawEntry(menu, menu->current);
  } else {
    menu->current = static_cast<int16_t>(old - 1);
    RedrawMove(menu, old);
  }
}

void MenuDown(ListMenu* menu) {
  const int old = menu->current;
  if (old >= menu->count) {
    MenuHome(menu);
  } else if (old == menu->first + menu->visible - 1) {
    menu->current = static_cast<int16_t>(old + 1);
    DrawEntry(menu, old);
    TextRect area = EntryArea(menu);
    ScrollRect(&area, 1, 1);
    menu->first = static_cast<int16_t>(menu->first + 1);
    DrawEntry(menu, menu->current);
  } else {
    menu->current = static_cast<int16_t>(old + 1);
    RedrawMove(menu, old);
  }
}

void MenuPageUp(ListMenu* menu) {
  const int old = menu->current;
  if (menu->first == 1) {
    if (old == 1) return;
    menu->current = 1;
    RedrawMove(menu, old);
    return;
  }
  const int first = std::max(1, menu->first - menu->visible);
  menu->current = static_cast<int16_t>(old - (menu->first - first));
  menu->first = static_cast<int16_t>(first);
  DrawMenuItems(menu);
}

void MenuPageDown(ListMenu* menu) {
  const int old = menu->current;
  if (menu->first + menu->visible - 1 >= menu->count) {
    if (old == menu->count) return;
    menu->current = menu->count;
    RedrawMove(menu, old);
    return;
  }
  const int first = std::min(menu->first + menu->visible, LastFirst(menu));
  menu->current = static_cast<int16_t>(old + (first - menu->first));
  menu->first = static_cast<int16_t>(first);
  DrawMenuItems(menu);
}

// Initials compare as signed bytes, as the DOS program's did.
int8_t Initial(const ListMenu* menu, int position) {
  const char* text = EntryText(menu, position);
  return static_cast<int8_t>(text ? text[0] : 0);
}

void LetterSearch(ListMenu* menu, int letter) {
  const auto k = static_cast<int8_t>(letter);
  int start = menu->current + 1;
  if (Initial(menu, menu->current) > k) {
    start = 1;
    menu->first = 1;
  }
  for (int p = start; p <= menu->count; ++p) {
    const int8_t initial = Initial(menu, p);
    if (initial >= k || p == menu->count) {
      menu->current = static_cast<int16_t>(p);
      break;
    }
  }
  if (menu->current == menu->count)
    menu->first = static_cast<int16_t>(LastFirst(menu));
  else if (menu->current >= menu->first + menu->visible)
    menu->first = static_cast<int16_t>(std::min<int>(menu->current, LastFirst(menu)));
  DrawMenuItems(menu);
}

void VersionNotice(ListMenu* menu) {
  CloseListMenu(menu);
  ShowNotice(kVersionLine, kPressEnter, 0x3F);
  DrawListMenu(menu);
}
}  // namespace

void ResetListMenuHooks() { ResetHooks(); }

void LayOutListMenu(ListMenu* menu, int topRow, int half) {
  half = std::min(half, kMaxHalf);
  menu->rect.top = static_cast<int16_t>(topRow);
  menu->rect.bottom = static_cast<int16_t>(topRow + menu->visible + 3);
  menu->rect.left = static_cast<int16_t>(37 - half);
  menu->rect.right = static_cast<int16_t>(41 + half);
}

ListMenu* CreateListMenu(const char* title, int topRow, ChoiceList* choices, const char* items,
                         const char* helpLines) {
  auto* menu = static_cast<ListMenu*>(NearAlloc(sizeof(ListMenu)));
  menu->title = title;
  menu->current = 1;
  menu->first = 1;
  menu->count = static_cast<int16_t>(std::max(0, ChoiceCount(choices)));
  menu->visible = static_cast<int16_t>(std::min<int>(menu->count, kMenuMaxVisible));
  menu->choices = choices;
  menu->items = items;
  menu->helpLines = helpLines;
  int half = 0;
  for (int p = 1; p <= menu->count; ++p) half = HalfLength(EntryText(menu, p), half);
  half = HalfLength(title, half);
  half = HalfLength(kMenuKeyLine, half);
  LayOutListMenu(menu, topRow, half);
  return menu;
}

ListMenu* SelectMenuItem(ListMenu* menu, int item) {
  for (int p = 1; p <= menu->count; ++p) {
    if (menu->choices[p] == item) {
      menu->current = static_cast<int16_t>(p);
      menu->first = static_cast<int16_t>(std::min(p, LastFirst(menu)));
      break;
    }
  }
  return menu;
}

void RemoveChoice(ChoiceList* list, int position) {
  if (!list || position < 1 || position > list[0]) return;
  for (int i = position; i < list[0]; ++i) list[i] = list[i + 1];
  list[0] = static_cast<int16_t>(list[0] - 1);
}

void RemoveMenuEntry(ListMenu* menu, int position) {
  if (position < 1 || position > menu->count) return;
  menu->count = static_cast<int16_t>(menu->count - 1);
  if (menu->count < menu->visible) {
    menu->visible = static_cast<int16_t>(menu->visible - 1);
    menu->rect.bottom = static_cast<int16_t>(menu->rect.top + menu->visible + 3);
  }
  // The DOS program steps current back whenever it is not below the new
  // count; stepping a menu on entry 1 back to 0 would leave no entry current.
  if (menu->current >= menu->count && menu->current > 1)
    menu->current = static_cast<int16_t>(menu->current - 1);
  RemoveChoice(menu->choices, position);
}

TextRect* MenuItemRect(TextRect* dst, const ListMenu* menu, int position) {
  const int r = position - menu->first + 1;
  if (r < 1 || r > menu->visible) return nullptr;
  dst->top = dst->bottom = static_cast<int16_t>(menu->rect.top + r);
  dst->left = static_cast<int16_t>(menu->rect.left + 1);
  dst->right = static_cast<int16_t>(menu->rect.right - 1);
  return dst;
}

ListMenu* DrawMenuItem(ListMenu* menu, int position) {
  TextRect line;
  if (!MenuItemRect(&line, menu, position)) return menu;
  const uint16_t saved = TextAttr;
  TextAttr = position == menu->current ? HighlightAttr : kEntryAttr;
  FillRect(&line, TextAttr);
  SetCursor(menu->rect.left + 2, line.top);
  if (const char* text = EntryText(menu, position)) PutClipped(text, menu->rect.right - 1);
  SetCursor(0, 26);
  TextAttr = saved;
  return menu;
}

ListMenu* DrawMenuItems(ListMenu* menu) {
  TextRect area = EntryArea(menu);
  if (area.bottom >= area.top) FillRect(&area, kEntryAttr);
  if (DeviceMode() && DeviceMenuHook.drawDeviceMenuItem) {
    for (int p = 1; p <= menu->count; ++p) DeviceMenuHook.drawDeviceMenuItem(menu, p);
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
  const char* text = StringListItem(list, item);
  if (!text) return;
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

void MenuHome(ListMenu* menu) {
  if (menu->current == 1 || menu->count < 1) return;
  const int old = menu->current;
  menu->current = 1;
  if (menu->first != 1) {
    menu->first = 1;
    DrawMenuItems(menu);
  } else {
    RedrawMove(menu, old);
  }
}

void MenuEnd(ListMenu* menu) {
  if (menu->current == menu->count || menu->count < 1) return;
  const int old = menu->current;
  menu->current = menu->count;
  const int first = LastFirst(menu);
  if (first != menu->first) {
    menu->first = static_cast<int16_t>(first);
    DrawMenuItems(menu);
  } else {
    RedrawMove(menu, old);
  }
}

MenuKeyResult MenuApplyKey(ListMenu* menu, uint16_t key, int letterSearch) {
  switch (key) {
    case Key::Enter:
      return MenuKeyResult::Chosen;
    case Key::Esc:
      return MenuKeyResult::Cancelled;
    case Key::CtrlV:
    case Key::AltV:
      VersionNotice(menu);
      return MenuKeyResult::Continue;
    default:
      break;
  }
  // An empty menu (a list missing from SETUP.CFG) has nothing to move to.
  if (menu->count < 1) return MenuKeyResult::Continue;
  switch (key) {
    case Key::Up:
      MenuUp(menu);
      break;
    case Key::Down:
      MenuDown(menu);
      break;
    case Key::PgUp:
      MenuPageUp(menu);
      break;
    case Key::PgDn:
      MenuPageDown(menu);
      break;
    case Key::Home:
      MenuHome(menu);
      break;
    case Key::End:
      MenuEnd(menu);
      break;
    default:
      if (letterSearch && key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 'a' + 'A');
      if (letterSearch && key >= 'A' && key <= 'Z') LetterSearch(menu, key);
      break;
  }
  return MenuKeyResult::Continue;
}

int MenuKeyLoop(ListMenu* menu, int letterSearch) {
  for (;;) {
    const int before = menu->current;
    switch (MenuApplyKey(menu, GetKey(), letterSearch)) {
      case MenuKeyResult::Chosen:
        return EntryItem(menu, menu->current);
      case MenuKeyResult::Cancelled:
        return 0;
      case MenuKeyResult::Continue:
        break;
    }
    if (menu->helpLines && menu->current != before)
      ShowItemHelp(menu->helpLines, EntryItem(menu, menu->current));
  }
}

int RunListMenu(ListMenu* menu, int letterSearch) {
  DrawListMenu(menu);
  int result;
  if (DeviceMode() && DeviceMenuHook.deviceMenuKeyLoop)
    result = DeviceMenuHook.deviceMenuKeyLoop(menu, letterSearch);
  else
    result = MenuKeyLoop(menu, letterSearch);
  CloseListMenu(menu);
  return result;
}

ListMenu* CloseListMenu(ListMenu* menu) {
  CloseWindow(&menu->rect);
  return menu;
}

void FreeListMenu(ListMenu* menu) { NearFree(menu); }
