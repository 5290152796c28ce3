/*
 * Builds a list menu and keeps its numbers in step as entries are selected or removed, without
 * drawing. CreateListMenu takes the count from the choice list and measures the texts,
 * LayOutListMenu turns the widest into the window's rectangle, and MenuItemRect maps positions
 * onto it. Positions count from 1, because slot 0 of a choice list holds its length.
 */
#include "setup/ui/list_menu.h"

#include <algorithm>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/ui/list_menu_internal.h"

using namespace list_menu_detail;

const char* const kMenuKeyLine = " Enter = OK   Esc = Cancel  ";

namespace {
// Beyond this the window and its shadow would leave the 80-column screen.
constexpr int kMaxHalf = 36;

int HalfLength(const char* text, int half) {
  if (!text) return half;
  const auto length = static_cast<unsigned>(std::strlen(text));
  return std::max(half, static_cast<int>(std::min(length / 2, 0x7FFFu)));
}

}  // namespace

void LayOutListMenu(ListMenu* menu, int topRow, int half) {
  half = std::min(half, kMaxHalf);
  menu->rect.top = static_cast<int16_t>(topRow);
  // The 3 rows after the entries are the separator, the key line and the lower frame.
  menu->rect.bottom = static_cast<int16_t>(topRow + menu->visible + 3);
  // The 28 characters of kMenuKeyLine give half 14, so columns 23 to 55. Entries start at left + 2
  // and have 2 * half + 2 columns, which leaves room for the character that halving an odd length
  // drops.
  menu->rect.left = static_cast<int16_t>(37 - half);
  menu->rect.right = static_cast<int16_t>(41 + half);
}

ListMenu* CreateListMenu(const char* title, int topRow, ChoiceList* choices, const char* items,
                         const char* helpLines) {
  auto* menu = static_cast<ListMenu*>(NearAlloc(sizeof(ListMenu)));
  // The menu keeps these pointers, not copies: the texts and the choice list must outlive it.
  menu->title = title;
  menu->current = 1;
  menu->first = 1;
  menu->count = static_cast<int16_t>(std::max(0, ChoiceCount(choices)));
  menu->visible = static_cast<int16_t>(std::min<int>(menu->count, kMenuMaxVisible));
  menu->choices = choices;
  menu->items = items;
  menu->helpLines = helpLines;
  menu->hooks = nullptr;
  menu->context = nullptr;
  int half = 0;
  StringListCursor texts;
  for (int p = 1; p <= menu->count; ++p) half = HalfLength(EntryText(menu, p, &texts), half);
  half = HalfLength(title, half);
  half = HalfLength(kMenuKeyLine, half);
  LayOutListMenu(menu, topRow, half);
  return menu;
}

ListMenu* SelectMenuItem(ListMenu* menu, int item) {
  for (int p = 1; p <= menu->count; ++p) {
    if (menu->choices[p] == item) {
      menu->current = static_cast<int16_t>(p);
      // With 15 entries and 10 visible, position 12 gives first 6, so the last page stays full. An
      // item not in the list changes nothing.
      menu->first = static_cast<int16_t>(std::min(p, LastFirst(menu)));
      break;
    }
  }
  return menu;
}

void RemoveChoice(ChoiceList* list, int position) {
  if (!list || position < 1 || position > list[0]) return;
  // Removing position 2 from {4, 7, 8, 9, 10} leaves {3, 7, 9, 10}.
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

void FreeListMenu(ListMenu* menu) { NearFree(menu); }
