/*
 * Turns keys and mouse clicks into moves, a choice or a cancel. RunListMenu draws the window, runs
 * the menu's own key loop or MenuKeyLoop, and closes the window. MenuKeyLoop first asks
 * MenuReplayedResult for a recorded or front-end answer and reads keys when that gives Continue,
 * passing them to MenuApplyKey. The moves change current and first together, so that the current
 * entry stays in view, and then redraw two entries, scroll by one line or draw the whole list.
 */
#include <algorithm>
#include <cstdint>

#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/list_menu_internal.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

using namespace list_menu_detail;

namespace {
const char kVersionLine[] = "Install & Setup Version 1.3 - by the Setup team";
const char kPressEnter[] = "Press ENTER to continue...";

void MenuUp(ListMenu* menu) {
  const int old = menu->current;
  if (old == 1) {
    MenuEnd(menu);
  } else if (old == menu->first) {
    // The order matters: current changes before the old entry is drawn, which takes its highlight
    // off, and first changes after it, since MenuItemRect finds the line by first. With first and
    // current both 4, both end at 3.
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
    // With 10 visible, first 1 and current 10, this ends at first 2 and current 11, and the new
    // entry is drawn on the line the scroll opened.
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
  // With the last page in view there is nothing to turn, so the key goes to the last entry.
  if (menu->first + menu->visible - 1 >= menu->count) {
    if (old == menu->count) return;
    menu->current = menu->count;
    RedrawMove(menu, old);
    return;
  }
  // Stops at the last full page: with 25 entries, 10 visible, first 11 and current 13, first
  // becomes 16, not 21, and current 18.
  const int first = std::min(menu->first + menu->visible, LastFirst(menu));
  menu->current = static_cast<int16_t>(old + (first - menu->first));
  menu->first = static_cast<int16_t>(first);
  DrawMenuItems(menu);
}

// Initials compare as signed bytes, as the DOS program's did.
int8_t Initial(const ListMenu* menu, int position, StringListCursor* texts) {
  const char* text = EntryText(menu, position, texts);
  // A byte such as 0x8E becomes -114 and so sorts below the letters, as does the 0 of an entry
  // without text.
  return static_cast<int8_t>(text ? text[0] : 0);
}

void LetterSearch(ListMenu* menu, int letter) {
  const auto k = static_cast<int8_t>(letter);
  StringListCursor texts;
  int start = menu->current + 1;
  // The search goes on after the current entry, and starts over when that entry is already past
  // the letter. With initials A, C, C, F and entry 1 current, pressing C again and again gives 2,
  // 3, 4 and then 2.
  if (Initial(menu, menu->current, &texts) > k) {
    start = 1;
    menu->first = 1;
  }
  for (int p = start; p <= menu->count; ++p) {
    const int8_t initial = Initial(menu, p, &texts);
    // Takes the first initial that is not below the letter, so a letter no entry begins with lands
    // on the next higher one, or on the last entry.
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

// A click on an entry line makes that entry current; true when it did.
bool MenuClick(ListMenu* menu) {
  const MouseCell cell = KeyboardMouseCell();
  // With top 5 and first 4, a click on row 8 gives position 6. Rows outside the entry lines give
  // positions that the test below turns away.
  const int position = menu->first + (cell.row - menu->rect.top - 1);
  TextRect line;
  if (position > menu->count || !MenuItemRect(&line, menu, position) || cell.row != line.top ||
      cell.column < line.left || cell.column > line.right)
    return false;
  const int old = menu->current;
  menu->current = static_cast<int16_t>(position);
  if (old != position) RedrawMove(menu, old);
  return true;
}

void VersionNotice(ListMenu* menu) {
  const QuietAnswers noAnswer;  // no question of the program's
  // The menu's window is closed before the notice opens and drawn anew after it, highlight and
  // help line included.
  CloseListMenu(menu);
  ShowNotice(kVersionLine, kPressEnter, 0x3F);
  DrawListMenu(menu);
}
}  // namespace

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
  // A full redraw is needed when the last page is not the one in view.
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
      // In an empty menu this still reports a choice, and MenuKeyLoop then returns 0, as for Esc.
      return MenuKeyResult::Chosen;
    case Key::Esc:
      return MenuKeyResult::Cancelled;
    case Key::CtrlV:
    case Key::AltV:
      VersionNotice(menu);
      return MenuKeyResult::Continue;
    case Key::MouseClick:  // on an entry: chosen, as with Enter
      return MenuClick(menu) ? MenuKeyResult::Chosen : MenuKeyResult::Continue;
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
      // Small letters search as capitals; without letterSearch letters do nothing.
      if (letterSearch && key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 'a' + 'A');
      if (letterSearch && key >= 'A' && key <= 'Z') LetterSearch(menu, key);
      break;
  }
  return MenuKeyResult::Continue;
}

int MenuKeyLoop(ListMenu* menu, int letterSearch) {
  // An answer found here has already been noted or comes from the record, so it returns without
  // MenuNoteResult.
  switch (MenuReplayedResult(menu, MenuEntryTexts(menu))) {
    case MenuKeyResult::Chosen:
      return EntryItem(menu, menu->current);
    case MenuKeyResult::Cancelled:
      return 0;
    case MenuKeyResult::Continue:
      break;
  }
  for (;;) {
    // Kept to see whether the key moved the highlight; the help text is rewritten when it did.
    const int before = menu->current;
    // The mouse for this menu's keys only, not for the boxes they may open.
    KeyboardAcceptMouse(true);
    const uint16_t key = GetKey();
    KeyboardAcceptMouse(false);
    const MenuKeyResult result = MenuApplyKey(menu, key, letterSearch);
    // A click moves and chooses at once: the help follows before the choice
    // opens its screen under the same status line.
    if (menu->helpLines && menu->current != before)
      ShowItemHelp(menu->helpLines, EntryItem(menu, menu->current));
    // Noted before the return below, while current is still the chosen entry.
    if (result != MenuKeyResult::Continue && CurrentAnswersMode() == AnswersMode::Record)
      MenuNoteResult(menu, MenuEntryTexts(menu), result);
    switch (result) {
      case MenuKeyResult::Chosen:
        return EntryItem(menu, menu->current);
      case MenuKeyResult::Cancelled:
        return 0;
      case MenuKeyResult::Continue:
        break;
    }
  }
}

int RunListMenu(ListMenu* menu, int letterSearch) {
  // Drawn before the key loop, because the moves redraw single lines of a window that must already
  // be there.
  DrawListMenu(menu);
  int result;
  if (menu->hooks && menu->hooks->keyLoop)
    result = menu->hooks->keyLoop(menu, letterSearch);
  else
    result = MenuKeyLoop(menu, letterSearch);
  CloseListMenu(menu);
  return result;
}
