// The list menu: a framed window centred on the screen with a title, up to
// ten entry lines scrolling over a longer list, a separator and a key line.
// Entries are a ChoiceList of item numbers into a StringList of texts; the
// menu returns the chosen item number, 0 for Esc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup/base/string_list.h"
#include "setup/ui/windows.h"

struct ListMenuHooks;

struct ListMenu {
  const char* title;
  TextRect rect;    // the whole window, frame included
  int16_t current;  // highlighted position, 1..count
  int16_t first;    // position on the first entry line
  int16_t count;
  int16_t visible;             // entry lines: the smaller of count and 10
  ChoiceList* choices;         // caller's; RemoveMenuEntry edits it in place
  const char* items;           // StringList of entry texts
  const char* helpLines;       // StringList of status-line texts, or null
  const ListMenuHooks* hooks;  // this menu's own drawing and keys; null: the plain menu's
  void* context;               // what the hooks need
};

// A menu that draws and reads its entries in its own way (the sound pickers'
// device menus) carries these, and its maker sets them with the context.
// While drawEntry is set, DrawMenuItems draws every position from 1 to count
// with it (it skips those that MenuItemRect puts off screen), and so do the
// moves of MenuApplyKey, MenuHome and MenuEnd; while keyLoop is set,
// RunListMenu runs it instead of MenuKeyLoop. A null field leaves that part
// plain.
struct ListMenuHooks {
  void (*drawEntry)(ListMenu* menu, int position);
  int (*keyLoop)(ListMenu* menu, int letterSearch);
};

constexpr int kMenuMaxVisible = 10;
extern const char* const kMenuKeyLine;  // " Enter = OK   Esc = Cancel  "

ListMenu* CreateListMenu(const char* title, int topRow, ChoiceList* choices, const char* items,
                         const char* helpLines);
ListMenu* SelectMenuItem(ListMenu* menu, int item);
void RemoveMenuEntry(ListMenu* menu, int position);
void RemoveChoice(ChoiceList* list, int position);
ListMenu* DrawListMenu(ListMenu* menu);
ListMenu* DrawMenuItems(ListMenu* menu);
ListMenu* DrawMenuItem(ListMenu* menu, int position);
TextRect* MenuItemRect(TextRect* dst, const ListMenu* menu, int position);
void MenuHome(ListMenu* menu);
void MenuEnd(ListMenu* menu);
int MenuKeyLoop(ListMenu* menu, int letterSearch);
int RunListMenu(ListMenu* menu, int letterSearch);
ListMenu* CloseListMenu(ListMenu* menu);
void FreeListMenu(ListMenu* menu);
void ShowItemHelp(const char* list, int item);
// The status line (row 24, 0x70) cleared and text written from column 1, cut
// at the screen's edge; cursor and TextAttr are as before.
void ShowStatusLine(const char* text);

// The window of a menu whose widest text gives half (the largest length / 2
// of title, key line and entries): rect from topRow, left 37 - half, right
// 41 + half. Entries so wide that the window and its shadow would leave the
// screen are cut: half stops at 36 and longer texts are clipped at the frame.
void LayOutListMenu(ListMenu* menu, int topRow, int half);

// One key of a menu's key loop: the moves, the version notice and the letter
// search. Enter and Esc only report themselves; the loop decides the result.
// A mouse click on an entry line makes it current and reports it chosen, as
// Enter does; a click elsewhere does nothing.
enum class MenuKeyResult { Continue, Chosen, Cancelled };
MenuKeyResult MenuApplyKey(ListMenu* menu, uint16_t key, int letterSearch);

// The recorded answers' side of a key loop (answers.h), texts being the
// entries' texts. MenuReplayedResult: while replaying, makes current the
// entry the next step names and gives Chosen, or Cancelled for Esc; Continue
// when keys are to be read. MenuNoteResult records what the keys decided.
MenuKeyResult MenuReplayedResult(ListMenu* menu, const std::vector<std::string>& texts);
void MenuNoteResult(const ListMenu* menu, const std::vector<std::string>& texts,
                    MenuKeyResult result);
// The plain menu's entry texts, in menu order.
std::vector<std::string> MenuEntryTexts(const ListMenu* menu);
